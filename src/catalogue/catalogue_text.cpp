/*
 * Supplies the text from which all careers are built. The loader skips everything up to the first
 * CR, which readAttribution decodes separately, and then takes the fields in one run. It treats a
 * comma and a CR alike, so the rank count alone decides where the next career begins: a third rank
 * for Shop needs its count raised from 2 to 3, or the new title would be read as the name of
 * career 35. A career's number is its place in the order, and the rules refer to careers by
 * number, so inserting or moving one changes what those rules apply to.
 */
#include "catalogue/catalogue.h"

namespace trudgemere {

// One line of twelve character codes (the attribution " by TM Crew."), then one
// career a line, career k on line k: name, class, rank count, promotion chance,
// colour, award, ability text, then a title and a salary for every rank. Every
// line ends with a CR and the text ends with 0x1A. Each career below is written
// as its head fields, then its ranks, kept in pairs.
std::string_view storedCatalogueText() {
    // The compiler joins adjacent literals without adding anything between them, so the separators
    // must be in the text itself. That is why each row of ranks starts with a comma: after "VC,"
    // the row ",Private,10" yields two commas in a row, which is the empty ability text. With one
    // of them missing, "Private" would be taken as the ability text and the rest would shift by
    // one field. There is no quoting, so a name, title or ability text cannot contain a comma. The
    // string is static, built on the first call and kept until the program ends.
    static const std::string text =
        "32,98,121,32,84,77,32,67,114,101,119,46\r"
        // 1
        "Church,C,6,.25,10,Cross,"
        "People never retire from the church. Clergy can't have money stolen from them."
        ",Deacon,20,Rev.,28,Canon,38,Archdeacon,48,Bishop,60,Archbishop,72\r"
        // 2
        "Army,C,11,.3,12,VC,"
        ",Private,10,Corporal,15,Sergeant,22,RSM,30,2nd Lt.,53,Lt.,60,Captain,70"
        ",Major,80,Colonel,87,Brigadier,95,Field Marshal,112\r"
        // 3
        "Police,C,7,.25,9,Bill,Policemen can catch criminals."
        ",Constable,15,Sergeant,27,Inspector,37,Chief Insp.,50,Superintendant,68"
        ",Commissioner,80,Chief Constable,90\r"
        // 4
        "Medical Profession,C,4,.19,13,RCS,"
        ",Junior Dr.,22,Dr.,35,Consultant,65,Surgeon,85\r"
        // 5
        "School,C,6,.3,14,B.Ed.,"
        ",Trainee Teacher,20,Teacher,25,Form Tutor,35,Head of Dept.,50,Deputy Head,66"
        ",Head Teacher,80\r"
        // 6
        "Parliament,U,5,.18,2,PC,"
        ",MP,23,Junior Minister,44,Cabinet Minister,64,Chancellor,75,PM,100\r"
        // 7
        "Criminal Underworld,U,5,.29,8,Swag,Criminals can steal money from other players."
        ",Mugger,17,Thief,27,Robber,40,Burglar,55,Mastermind,65\r"
        // 8
        "Factory,C,7,.27,3,B.Eng,"
        ",Worker,10,Supervisor,20,Head Supervisor,30,Manager,55,Executive,75"
        ",Director,100,Chairman,110\r"
        // 9
        "University,C,10,.32,11,B.A.,"
        ",Ass.Researcher,10,Researcher,20,Lecturer,35,Tutor,45,Course Coordinator,55"
        ",Head of Dept.,60,Professor,65,Dean,70,Vice-Chancellor,80,Chancellor,90\r"
        // 10
        "Computer Scientists,C,3,.28,8,C++,"
        ",Programmer,20,System Analyst,31,Network Manager,43\r"
        // 11
        "Legal Profession,C,8,.2,4,QC,"
        ",Trainee Lawyer,10,Junior Lawyer,12,Lawyer,35,Solicitor,55,Barrister,70"
        ",Partner,85,Justice,96,Lord Justice,125\r"
        // 12
        "Secret Service,R1,4,.20,1,007,Secret agents can catch criminals."
        ",Agent,29,Operative,43,Field Operative,60,M,88\r"
        // 13
        "Mafia,UR,3,.23,8,?,Mafioso can steal money from other players."
        ",Mafioso,22,Mafia Agent,35,Don,50\r"
        // 14
        "Acting Profession,U,6,.23,13,Oscar,"
        ",Stage Hand,9,Extra,15,Actor,27,Artiste,40,Film Star,85,Hollywood Star,130\r"
        // 15
        "Army,W,11,.35,12,VC,"
        ",Private,10,Corporal,15,Sergeant,22,RSM,30,2nd Lt.,53,Lt.,60,Captain,70"
        ",Major,80,Colonel,87,Brigadier,95,General,108\r"
        // 16
        "Red Cross,W,4,.2,13,RCS,"
        ",Junior Dr.,22,Dr.,35,Senior Dr.,65,Field Surgeon,85\r"
        // 17
        "Air Force,W,8,.3,11,DSM,"
        ",Cadet,10,Flight Sgt,18,Warrant Officer,30,Pilot Officer,50,Sqdn Leader,70"
        ",Wing Commander,80,Air Vice Marshal,90,Air Marshal,110\r"
        // 18
        "War Office,W,4,.18,2,PC,"
        ",MP,23,Junior Minister,44,Cabinet Minister,67,Chancellor,88\r"
        // 19
        "Secret Service,W,4,.20,1,007,Secret agents can catch criminals."
        ",Agent,29,Operative,43,Field Operative,60,HQ Operative,75\r"
        // 20
        "Navy,W,9,.29,9,Flag,"
        ",Able Seaman,10,Petty Officer,17,Chief Petty Officer,30,Midshipman,50,Lt.,65"
        ",Captain,70,Commodore,80,Vice-Admiral,92,Admiral,109\r"
        // 21
        "Munitions Research Centre,W,5,.25,3,Gun,"
        ",Lab Assistant,17,Lab Worker,30,Lab Supervisor,45,Chemist,65"
        ",Chief Chemist,82\r"
        // 22
        "Air Raid Wardens,W,2,.25,6,Siren,"
        ",Warden,25,Chief Warden,45\r"
        // 23
        "Airline Industry,R2,6,.25,14,Wings,"
        ",Flight Att.,17,Cabin Crewman,27,Steward,38,Navigator,55,Co-Pilot,80"
        ",Captain,100\r"
        // 24
        "Space Mission,UR,3,.35,1,NASA,"
        ",Astro-Trainee,10,Cosmonaut,48,Astronaut,68\r"
        // 25
        "Orchestra,R2,3,.4,2,Music,"
        ",Pianist,24,Concert Pianist,45,Conductor,60\r"
        // 26
        "Navy,U,9,.28,9,Flag,"
        ",Able Seaman,10,Petty Officer,17,Chief Petty Officer,30,Midshipman,50,Lt.,65"
        ",Captain,70,Commodore,80,Vice-Admiral,92,Admiral,109\r"
        // 27
        "Hard Rock Cafe,UR,5,.31,9,T-Shirt,"
        ",Waiter,16,Junior Cook,28,Chef,45,Rockin' Chef,56,Masterchef,80\r"
        // 28
        "Research Facility,R2,6,.25,3,DNA,"
        ",Lab Assistant,17,Lab Worker,30,Lab Supervisor,45,Chemist,68,Biochemist,80"
        ",Exobiologist,96\r"
        // 29
        "City Stockbrokers,UR,3,.35,4,Stock,"
        ",Junior Broker,30,Senior Broker,45,Fund Manager,60\r"
        // 30
        "Roman Catholic Church,R2,8,.25,5,Cross,"
        "People never retire from the church. Clergy can't have money stolen from them."
        ",Deacon,20,Rev.,28,Canon,38,Monsignor,48,Bishop,60,Archbishop,72,Cardinal,80"
        ",Pope,90\r"
        // 31
        "Hotel,U,5,.30,10,Ritz,"
        ",Kitchen Boy,12,Porter,22,Receptionist,37,Ass.Manager,65,Hotel Manager,85\r"
        // 32
        "Bank,U,6,.27,4,Cash,Bankers collect money twice per game when the score is calculated."
        ",Clerk,19,Head Clerk,25,Bank Manager,42,Area Manager,60,Board Member,75"
        ",Chairman,95\r"
        // 33
        "Newspaper,U,6,.25,15,News,"
        ",Ass.Reporter,14,Reporter,27,Columnist,45,Correspondant,67,News Editor,80"
        ",Editor,95\r"
        // 34
        "Shop,C,2,.27,2,Goods,"
        ",Shop Asst.,18,Store Manager,40\r"
        // 35
        "Monastary,R1,4,.24,8,Monk,Clergy can't have money stolen from them."
        ",Brother,21,Friar,38,Abbot,64,Chief Abbot,71\r"
        // 36
        "Circus,UR,6,.27,14,Big Top,"
        ",Big Top Erector,11,Clown,30,Lion Tamer,50,Tight-Rope Walker,65"
        ",Trapeeze Artist,75,Ringmaster,95\r"
        // 37
        "Magic Circle,UR,4,.26,5,Wand,"
        ",Assistant,16,Conjourer,31,Showman,58,Magician,75\r"
        // 38
        "Roman Senate,UR,5,.23,15,God Status,"
        ",Citizen,22,Patrician,35,Senator,58,Consul,89,Emperor,105\r"
        // 39
        "Roman Army,UR,8,.29,12,Citizenship,"
        ",Legionary,13,Optio,28,Centurion,39,Chief Centurion,50,Camp Prefect,60"
        ",Junior Tribune,70,Senior Tribune,82,Legate,100\r"
        // 40
        "Stunt Team,UR,2,.5,11,Stunt,"
        ",Stuntman,30,Daredevil,50\r"
        // 41
        "Jungle Expedition,UR,5,.29,10,Map,"
        ",Bag-Carrier,13,Explorer,30,Treasure Hunter,50,Expedition Leader,60"
        ",Discoverer,80\r"
        // 42
        "Royal Family,UR,8,.27,13,Crown,"
        ",Heir,20,Prince,30,Prince Consort,45,HRH Prince,60,Prince Of Wales,65"
        ",Prince Regent,70,Crown Prince,84,King,105\r"
        // 43
        "BBC,R1,5,.26,15,BBC,"
        ",Cameraman,15,Newsreader,29,Producer,50,Controller,80,Director-General,100\r"
        // 44
        "Actuarial Profession,R1,6,.24,6,FIA,"
        "Actuaries collect money twice per game when the score is calculated."
        ",Student Actuary,22,Actuary,33,Senior Actuary,44,Consultant Actuary,56"
        ",Partner,85,Chief Actuary,105\r"
        // 45
        "American Government,UR,5,.2,2,USA,"
        ",Governor,23,Congressman,38,Senator,50,Vice-President,75,President,115\r"
        // 46
        "Royal Mail,U,5,.27,12,Mail,"
        ",Postman,14,Cashier,30,Postal Manager,44,Postmaster,60,Postmaster-General,80\r"
        // 47
        "Recruitment Agency,U,3,.26,6,Job,Recruiters get money whenever anyone changes jobs."
        ",Ass.Recruiter,15,Recruiter,35,Recruitment Mgr,42\r"
        // 48
        "Air Force,U,8,.28,11,DSM,"
        ",Cadet,10,Flight Sgt,18,Warrant Officer,30,Pilot Officer,50,Sqdn Leader,70"
        ",Wing Commander,80,Air Vice Marshal,90,Air Marshal,110\r"
        // 49
        "Accountancy Profession,R2,6,.25,4,ACCA,"
        "Accountants collect money twice per game when the score is calculated."
        ",Student Accountant,21,Accountant,30,Senior Accountant,43,Consultant,55"
        ",Partner,80,Chief Accountant,100\r"
        // 50
        "Football Team,R1,6,.24,12,Cup Medal,"
        ",Substitute,11,Semi-pro,15,Div3 Player,27,Div1 Player,41,Man Utd Player,80"
        ",England Player,125\r"
        "\x1A";
    // The result is a view into the static string, not a copy; it stays valid after the return
    // only because that string outlives the call and is never changed. After an edit to the text,
    // a career with n ranks must still have 7 + 2n fields, which is 11 for Shop with its 2 ranks.
    // More than 16 ranks would not fit: the loader stops at 16 and would read the surplus as the
    // next career. Titles alike in their first 8 characters look the same in the summary, as
    // Postmaster and Postmaster-General do: both appear as "Postmast".
    return text;
}

}  // namespace trudgemere
