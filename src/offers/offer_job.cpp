#include "offers/offer_job.h"

namespace trudgemere {

void offerJob(Game& game, float player) { (void)game, (void)player; }

}  // namespace trudgemere
