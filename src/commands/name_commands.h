// Names typed at set-up that act as hidden commands.
#pragma once

#include "model/game.h"

namespace trudgemere {

// Acts on the names exactly as stored (case matters), in this order: player 1
// "CALC" or person 5 of player 1 "RUN" shows the career analysis once; player 1
// "PATH" shows the career path values; player 1 "JOBLIST" prints the job list;
// then every player named "POLICE" or "FINANCE" gets the ready-made line-up.
void runNameCommands(Game& game);

// For player p named "POLICE": each person 1..5 in turn draws a rank 1..3 and
// joins the Criminal Underworld (7); then person 5 moves to the Police (3),
// keeping the rank drawn. Named "FINANCE": ranks 1..6 in the Accountancy
// Profession (49), person 5 in the Bank (32). Only careers and ranks change:
// no message, no earnings, awards, marks or offer counts touched.
void applyStartingJobs(Game& game, int p);

// After the last year: player 1 named "POLICE" ends with a fortune of 1
// (£1,000); the people's earnings and every other player stay as they are.
void applyPolicePenalty(Game& game);

}  // namespace trudgemere
