#include "year/status_screen.h"

namespace trudgemere {

void showYearStatus(Game& game) { (void)game; }

}  // namespace trudgemere
