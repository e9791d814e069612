#include "records/final_results.h"

namespace trudgemere {

void showFinalResults(Game& game) { (void)game; }

}  // namespace trudgemere
