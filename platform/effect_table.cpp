// The effects table: every wave the game holds, its format and the handle it fills.
// The wave generator writes the waves from it and setUpSound makes the effects from it.
#include "platform/sound.h"

Effect *RAJAH1 = nullptr, *RAJAH2 = nullptr, *RAJAH3 = nullptr, *HERATS = nullptr, *OHJUS = nullptr,
       *KANA = nullptr, *KIMPTATTI = nullptr, *KONKKARI = nullptr, *SINKO = nullptr, *KARHUNRAUTA = nullptr,
       *HYPPY1 = nullptr, *PIKKUKIMP = nullptr, *PAIVAS = nullptr, *SLODAHYP = nullptr, *OMPPU = nullptr,
       *MUSTAUK = nullptr, *BERSOTS = nullptr, *LIMASEI = nullptr, *HURRAA = nullptr, *HUUSTOHYP = nullptr,
       *MIESHYP = nullptr, *KIVIMHYP = nullptr, *PISTOOLI = nullptr;

const EffectInfo effectTable[] = {
    {"RAJAH1", 22050, 16, 1, &RAJAH1},
    {"RAJAH2", 22050, 8, 1, &RAJAH2},
    {"RAJAH3", 22050, 16, 1, &RAJAH3},
    {"HERATS", 44100, 16, 1, &HERATS},
    {"OHJUS", 44100, 16, 1, &OHJUS},
    {"KANA", 22050, 16, 1, &KANA},
    {"KIMPTATTI", 11025, 8, 1, &KIMPTATTI},
    {"KONKKARI", 22050, 16, 1, &KONKKARI},
    {"SINKO", 22050, 16, 1, &SINKO},
    {"KARHUNRAUTA", 44100, 16, 1, &KARHUNRAUTA},
    {"HYPPY1", 22050, 16, 1, &HYPPY1},
    {"PIKKUKIMP", 44100, 16, 1, &PIKKUKIMP},
    {"PAIVAS", 22050, 16, 1, &PAIVAS},
    {"SLODAHYP", 22050, 16, 1, &SLODAHYP},
    {"OMPPU", 22050, 16, 1, &OMPPU},
    {"MUSTAUK", 22050, 16, 1, &MUSTAUK},
    {"BERSOTS", 22050, 16, 1, &BERSOTS},
    {"LIMASEI", 22050, 16, 1, &LIMASEI},
    {"HURRAA", 22050, 8, 1, &HURRAA},
    {"HUUSTOHYP", 22050, 16, 1, &HUUSTOHYP},
    {"MIESHYP", 22050, 16, 1, &MIESHYP},
    {"KIVIMHYP", 22050, 16, 1, &KIVIMHYP},
    {"PISTOOLI", 22050, 16, 2, &PISTOOLI},
    // Kept with the others though no event plays them.
    {"PAISEI", 22050, 16, 1, nullptr},
    {"MIEKUO", 22050, 16, 1, nullptr},
    {"HYPPY2", 22050, 16, 1, nullptr},
};
const int effectTableCount = int(sizeof(effectTable) / sizeof(effectTable[0]));
