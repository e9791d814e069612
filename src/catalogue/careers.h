// The careers that the rules single out, named once by their number in the
// catalogue. Every rule that treats a career apart tests a person's career
// against one of these.
#pragma once

namespace trudgemere::careers {

// The clergy: nobody can rob them, and a recruiter earns less for a hire into
// them. Nobody retires from the top of either church.
inline constexpr int church = 1;
inline constexpr int romanCatholicChurch = 30;
inline constexpr int monastery = 35;
// Each year the police and both secret services (the peacetime one and the
// war's) try to arrest every criminal. Nobody can rob the police or the
// peacetime secret service.
inline constexpr int police = 3;
inline constexpr int secretService = 12;
inline constexpr int warSecretService = 19;
// Parliament's award, and only that one, makes its holder "Sir".
inline constexpr int parliament = 6;
// The criminals: each year they try to rob a person of another player. The
// Mafia steals more, is harder to catch and worth more when caught, cannot be
// robbed, and nobody ever leaves it for another job. A hire into either, as
// into recruitment, pays no commission.
inline constexpr int criminalUnderworld = 7;
inline constexpr int mafia = 13;
// Paid a bonus for preparing accounts in the 5th and 14th years.
inline constexpr int bank = 32;
inline constexpr int actuarialProfession = 44;
inline constexpr int accountancyProfession = 49;
// Earns a commission on every hire.
inline constexpr int recruitmentAgency = 47;

}  // namespace trudgemere::careers
