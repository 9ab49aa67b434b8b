/*
 * Holds the five values a rebuilder gets; nothing is checked or owned, so the objects pointed to
 * must outlive the rebuilder.
 */
#include "RecoBasisClass.h"

TRecoBasisClass::TRecoBasisClass(TRecoDataManagament* userSoftware, TRecoDataManagament* teil,
                                 TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler)
    : FUserSoftware(userSoftware), FTeil(teil), FDatenbank(datenbank), FName(name), FFehler(fehler) {}

TRecoBasisClass::~TRecoBasisClass() = default;
