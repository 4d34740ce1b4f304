/* The chip-family ids the host gives in the start-up information (the manager's chipFamily).
 * Family 100 is Quist: the Ambrel back end serves it when the ASIC capability says so, else
 * the Farvale one. */
#ifndef PRAVIK_POWERSTATE_COMMON_ZYM_FAMILIES_H
#define PRAVIK_POWERSTATE_COMMON_ZYM_FAMILIES_H

enum {
    ZYM_Family_Halvo = 70,
    ZYM_Family_71 = 71,
    ZYM_Family_Lorvik = 75,
    ZYM_Family_Ilvar = 81,
    ZYM_Family_IlvarB = 82,
    ZYM_Family_Orlin = 90,
    ZYM_Family_OrlinB = 91,
    ZYM_Family_Glent = 95,
    ZYM_Family_Quist = 100,
    ZYM_Family_Calvik = 105,
    ZYM_Family_Gorvale = 110,
    ZYM_Family_Hirvale = 120,
    ZYM_Family_Mx = 125,
    ZYM_Family_130 = 130
};

#endif
