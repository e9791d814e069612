#include "commands/name_commands.h"

namespace trudgemere {

void runNameCommands(Game& game) { (void)game; }
void applyPolicePenalty(Game& game) { (void)game; }

}  // namespace trudgemere
