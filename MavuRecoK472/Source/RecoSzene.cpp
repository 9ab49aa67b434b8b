/*
 * Rebuilds one scene record below a parent with eight output records chained after it. Byte i
 * carries one send bit per scene for output i, byte 0 carries one bit per output for byte versus
 * switching values, and each scene has eight value bytes.
 */
#include "RecoSzene.h"

#include <IxarDatenbank.h>
#include <K472Datentypen.h>
#include <RecoDataManagament.h>

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoSzene::TRecoSzene(TRecoDataManagament* userSoftware, TRecoDataManagament* szenen, TIxarDatenbank* datenbank,
                       const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                       int parent, int szene)
    : TRecoRahmen(userSoftware, szenen, datenbank, name, fehler, objektManagement),
      FParent(parent),
      FSzene(szene) {
  LOG_FKT("TRecoSzene::TRecoSzene");
}

TRecoSzene::~TRecoSzene() { LOG_FKT("TRecoSzene::~TRecoSzene"); }

bool TRecoSzene::RecoParameter() {
  LOG_FKT("TRecoSzene::RecoParameter");
  TDatenStruktur* szene = Datensatz(ncK472Szene, FName, FParent);
  if (szene == nullptr) return false;
  szene->*Funktionsobjekt::PositionsId = FSzene;
  TDatenStruktur* vorher = szene;
  // The chain starts at the scene record: its Next points to output 1, and each output to the
  // following one. Any output that fails stops the loop with false.
  for (int i = 1; i <= 8; ++i) {
    TDatenStruktur* ausgang = FDatenbank->CreateDatensatz(1, ncK472Nebendatensatz, szene->Handle);
    if (ausgang == nullptr) return false;
    ausgang->Name = "Next from " + FName + " " + std::to_string(szene->Handle);
    vorher->Next = ausgang->Handle;
    vorher = ausgang;
    if (!RecoSzeneAusgang(ausgang, i)) return false;
  }
  return true;
}

bool TRecoSzene::RecoSzeneAusgang(TDatenStruktur* ausgang, int i) {
  LOG_FKT("TRecoSzene::RecoSzeneAusgang");
  if (FTeil == nullptr) return false;
  // Defaults first, so an output that is not sent keeps send 0 and switching value 1.
  ausgang->*SzeneAusgang::AusgangSenden = 0;
  ausgang->*SzeneAusgang::WertByte = 0;
  ausgang->*SzeneAusgang::WertSchaltenAusgang = 1;
  const std::string ausgangText = "Ausgang " + std::to_string(i) + " - ";
  int gesendet = 0, v = 0, typ = 0;
  if (!Bits(static_cast<std::uint32_t>(i), FSzene - 1, 1, gesendet)) return false;
  if (gesendet != 1) {
    if (gesendet != 0) Melden(ausgangText + "Ausgang senden", "Nein");
    return true;
  }
  ausgang->*SzeneAusgang::AusgangSenden = 1;
  // Value byte of output i in scene s is 8 + 8·(s-1) + i; scene 1 output 1 reads byte 9, scene 2
  // output 8 reads byte 24.
  if (!Byte(static_cast<std::uint32_t>(8 + 8 * (FSzene - 1) + i), v)) return false;
  if (!Bits(0, i - 1, 1, typ)) return false;
  if (typ == 1) {
    ausgang->*SzeneAusgang::WertByte = v;
  } else if (v <= 1) {
    ausgang->*SzeneAusgang::WertSchaltenAusgang = v;
  } else {
    Melden(ausgangText + "Wert", "Ein");
  }
  return true;
}

}  // namespace MavuRecoK472
