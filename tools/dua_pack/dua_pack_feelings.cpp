#include "dua_pack_feelings.h"

namespace {

// The du'a kept for each feeling of the picker, in the picker's order, by
// the ids of the collections (1000 × collection + position: 1 Morning Dhikr,
// 2 Evening Dhikr, 3 Dhikr After Salah, 4 Daily Dua, 5 Selected Dua). Each
// list is read in the order given. The ones that recur:
//   1013 "O Ever-Living, O Self-Sustaining, by Your mercy I seek help" - the
//        du'a for distress;
//   4031 refuge from anxiety and grief, incapacity and laziness, debt;
//   4029 "Indeed we belong to Allah ..." - the du'a of one struck by a loss;
//   4028 "there is no ease except in that which You make easy";
//   1007 Sayyid al-Istighfar; 1019 asking forgiveness a hundred times;
//   4036 refuge from the whispers of Satan (al-Mu'minun 97-98), the
//        Prophet's counsel to one who is angry; 1010 refuge from the evil of
//        one's own self and of Satan;
//   5002-5004 a heart kept firm upon the religion;
//   1011 and 2019 protection from every harm; 1009 well-being and "calm me
//        from fear";
//   1012 pleased with Allah as Lord; 3003 no preventer of what He gives;
//   5008 on good news; 4035 good character; 4030 the lawful that suffices.
// The feelings of despair and self-harm get the du'a for distress and grief
// first; their reader adds the plea to reach out to someone (the app's side).
const QList<FeelingDuas> kFeelingDuas = {
    // Struggling
    {"Sad", {4031, 4029, 1013}},                // grief, loss, distress
    {"Anxious", {4031, 1013, 4028, 1011}},      // anxiety, distress, ease, protection
    {"Angry", {4036, 1010, 4035}},              // refuge from Satan, from one's self; good character
    {"Overwhelmed", {4028, 1013, 4031}},        // ease, "rectify all my affairs", anxiety
    {"Depressed", {1013, 4031, 4029, 4028}},    // despair: distress and grief first
    {"Scared", {1011, 2019, 1009, 5006}},       // nothing harms with His name; "calm me from fear"
    {"Lonely", {1013, 1012, 3002}},             // "do not leave me to myself"; pleased with Him; peace
    {"Hurt", {4029, 4016, 5006}},               // replaced with better; "wrong or be wronged"
    {"Tired", {4031, 1008, 1013}},              // incapacity; health of the body; help
    {"Lost", {1013, 5003, 5004, 4016}},         // guidance; hearts directed; "lest I stray"
    {"Desperate", {1013, 4031, 4029, 4028}},    // despair: distress and grief first
    {"Defeated", {5006, 4015, 4028}},           // the mockery of enemies; no power but His; ease
    {"Humiliated", {5006, 5007, 4029}},         // mockery; being overpowered by others; loss
    {"Unloved", {1013, 1012, 3002}},            // His help and nearness; pleased with Him; peace
    {"Weak", {5007, 4015, 4028}},               // weakness; no might nor power but His; ease
    {"Guilty", {1007, 1019, 3001}},             // forgiveness
    {"Regret", {1007, 1019, 4029}},             // forgiveness; something better in its place
    {"Rage", {4036, 1010, 4035}},               // as for anger
    {"Hatred", {4035, 4038, 5003}},             // good character; forgiveness for all believers; hearts
    {"Suicidal", {1013, 4031, 4029, 4028}},     // self-harm: distress and grief first
    {"Urge to Sin", {4036, 1010, 5002, 4030}},  // refuge from Satan and self; a firm heart; the lawful
    // Unsettled
    {"Uncertain", {1013, 4028, 5003}},          // "rectify all my affairs"; ease; direction
    {"Confused", {1013, 5004, 4028}},           // guidance kept; ease
    {"Doubtful", {5002, 5004, 1014, 1010}},     // a firm heart; the fitrah; refuge from whispers
    {"Nervous", {4031, 1011, 4028}},            // anxiety; protection; ease
    {"Uneasy", {1011, 2019, 4031}},             // protection; anxiety
    {"Insecure", {1009, 1011, 2019}},           // "calm me from fear", guarded on every side
    {"Irritated", {4036, 4035}},                // as for anger
    {"Impatient", {4029, 4028, 1012}},          // patience in loss; ease; content with His decree
    {"Indecisive", {1013, 4028, 4016}},         // His help in every affair; "lest I stray"
    {"Jealous", {3003, 4035, 4036}},            // none withholds what He gives; good character
    {"Envious", {3003, 1012, 4035}},            // as for jealousy; pleased with Him
    {"Bored", {1018, 1016, 1015}},              // remembrance that fills the time
    {"Lazy", {4031, 5007, 1017}},               // refuge from laziness; deeds accepted
    {"Greedy", {4030, 3003, 1012}},             // the lawful that suffices; what He gives
    {"Offended", {4016, 4035, 4036}},           // "wrong or be wronged"; good character; anger
    {"Disbelief", {5002, 5004, 1014, 1012}},    // a firm heart; the fitrah; pleased with Islam
    {"Hypocritical", {5003, 5002, 1010, 1007}}, // hearts to His obedience; the evil of one's self
    {"Nostalgic", {4029, 5005, 5001}},          // something better; blessings kept; good in both worlds
    {"Desire", {4030, 4036, 5001}},             // the lawful that suffices; refuge; the good asked for
    {"Aroused", {4030, 4036, 1010, 5002}},      // the lawful; refuge from Satan and self; a firm heart
    // Uplifted
    {"Grateful", {5008, 4002, 3006, 1016}},     // praise for the good; for life; tahmid; tasbih
    {"Happy", {5008, 5005, 3006}},              // praise; blessings kept from loss
    {"Peaceful", {3002, 1012, 1015}},           // "You are Peace"; pleased with Him; tawheed
    {"Content", {1012, 3003, 5008}},            // pleased with Him; what He gives; praise
    {"Love", {4038, 4019, 1012}},               // for parents and believers; for a loved one; for Him
    {"Confident", {4015, 3003, 4016}},          // trust placed in Him; what He gives; kept from slips
    {"Determined", {4015, 4028, 1017}},         // trust; ease; deeds accepted
    {"Satisfied", {1012, 4007, 5008}},          // pleased with Him; praise for provision
    {"Curious", {1017, 3013}},                  // beneficial knowledge
    {"Anticipation", {4028, 5001, 1009}},       // ease; good in both worlds; well-being
};

} // namespace

const QList<FeelingDuas> &feelingDuaTable() { return kFeelingDuas; }
