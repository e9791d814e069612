// The lab's CSV file: one row per seat per game.
#pragma once

#include "lab_run.h"
#include "output_file.h"

namespace trudgemere::lab {

// Writes the header "game,seat,strategy,fortune,retirements,awards", then a
// row for every seat of every game in game and seat order (both from 1), the
// fortune in whole pounds.
void writeCsv(const RunPlan& plan, const RunResults& results, OutputFile& file);

}  // namespace trudgemere::lab
