#include "ZielsystemK472.h"

#include "HexMemoryData.h"

#include <EtsCdiSchnittstelle.h>
#include <ZielsystemLog.h>

#include <Classes.h>

#include <filesystem>

namespace K472Zielsystem {

using IxarZielsystemD::TZielsystem;

TK472Zielsystem::TK472Zielsystem(TEts2Cdi* cdi, TEtsDeviceParam* deviceParam, IxarZielsystemD::TEtsSchnittstelle* ets)
    : pCdi(cdi), pDeviceParam(deviceParam) {
  if (!ets && cdi) {
    pEtsCdi = std::make_unique<IxarZielsystemD::TEtsCdiSchnittstelle>(cdi);
    ets = pEtsCdi.get();
  }
  pZielsystem = new TZielsystem(ets);
  // The device folder below the manufacturer folder; kept for the facade, read by nothing.
  pZielsystem->sGeraetePfad = (std::filesystem::path(pZielsystem->sHerstellerPfad) / "Mavu" / "K472").string();
  pFirmwareIdList = new TStringList;
}

TK472Zielsystem::~TK472Zielsystem() {
  for (THexMemoryData** fenster :
       {&pOldDataRegler, &pOldDataHeizungsuhr, &pOldDataSzenen, &pOldDataSteuerfunktion1, &pOldDataSteuerfunktion2}) {
    delete *fenster;
    *fenster = nullptr;
  }
  delete pZielsystem;
  pZielsystem = nullptr;
  delete pFirmwareIdList;
  pFirmwareIdList = nullptr;
}

void TK472Zielsystem::SetFlags(bool alles, bool regler, bool szenen, bool heizungsuhr, bool steuerfunktion1,
                               bool steuerfunktion2) {
  pZielsystem->pLog->Write("TK472Zielsystem::SetFlags");
  fAllesUebertragen = alles;
  fUeberschreibenRegler = regler;
  fUeberschreibenSzenen = szenen;
  fUeberschreibenHeizungsuhr = heizungsuhr;
  fUeberschreibenSteuerfunktion1 = steuerfunktion1;
  fUeberschreibenSteuerfunktion2 = steuerfunktion2;
}

void TK472Zielsystem::SetMedium(IxarZielsystemD::TEnumMedium m) { pZielsystem->SetMedium(m); }
void TK472Zielsystem::SetWndSupport(HWND wnd) { pZielsystem->SetWndSupport(wnd); }
void TK472Zielsystem::SetDeviceId(std::int32_t id) { pZielsystem->SetDeviceId(id); }
void TK472Zielsystem::SetNewPhysAddr(std::uint16_t a) { pZielsystem->SetNewPhysAddr(a); }
void TK472Zielsystem::SetOldPhysAddr(std::uint16_t a) { pZielsystem->SetOldPhysAddr(a); }
void TK472Zielsystem::SetProg(tagEIB_BASE_PROGRAMMING* p) { pZielsystem->SetProg(p); }
void TK472Zielsystem::SetMode(std::int16_t m) { pZielsystem->SetMode(m); }
void TK472Zielsystem::SetRS232Options(TZielsystem::tagRS232Options o) { pZielsystem->SetRS232Options(o); }
void TK472Zielsystem::SetClientBufferSize(std::uint32_t n) { pZielsystem->SetClientBufferSize(n); }
void TK472Zielsystem::SetProgressDialog(HWND wnd) { pZielsystem->SetProgressDialog(wnd); }
IxarZielsystemD::TEnumMedium TK472Zielsystem::GetMedium() const { return pZielsystem->GetMedium(); }
HWND TK472Zielsystem::GetWndSupport() const { return pZielsystem->GetWndSupport(); }
std::int32_t TK472Zielsystem::GetDeviceId() const { return pZielsystem->GetDeviceId(); }
std::uint16_t TK472Zielsystem::GetNewPhysAddr() const { return pZielsystem->GetNewPhysAddr(); }
std::uint16_t TK472Zielsystem::GetOldPhysAddr() const { return pZielsystem->GetOldPhysAddr(); }
tagEIB_BASE_PROGRAMMING* TK472Zielsystem::GetProg() const { return pZielsystem->GetProg(); }
std::int16_t TK472Zielsystem::GetMode() const { return pZielsystem->GetMode(); }
TZielsystem::tagRS232Options TK472Zielsystem::GetRS232Options() const { return pZielsystem->GetRS232Options(); }
std::uint32_t TK472Zielsystem::GetClientBufferSize() const { return pZielsystem->GetClientBufferSize(); }
HWND TK472Zielsystem::GetProgressDialog() const { return pZielsystem ? pZielsystem->GetProgressDialog() : nullptr; }

}  // namespace K472Zielsystem
