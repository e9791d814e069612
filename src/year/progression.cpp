#include "year/progression.h"

namespace trudgemere {

void progressCareers(Game& game) { (void)game; }

}  // namespace trudgemere
