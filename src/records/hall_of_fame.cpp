#include "records/hall_of_fame.h"

namespace trudgemere {

void recordHallsOfFame(Game& game) { (void)game; }

void showPeopleHallOfFame(Game& game) { (void)game; }

}  // namespace trudgemere
