#include "records/career_statistics.h"

namespace trudgemere {

void loadCareerStatistics(Game& game) { (void)game; }
void saveCareerStatistics(Game& game) { (void)game; }
void showSalaryExtremes(Game& game) { (void)game; }
void showPopularCareers(Game& game) { (void)game; }

}  // namespace trudgemere
