// TFormMainKern::CopyDevice: ETS copies a device; the program copies the
// source device's stored project data into the new device and gives the
// copy the new device's ETS ids (its objects' links are dropped, as a copy
// in ETS has none).
#include "FormMainKern.h"

#include "Spredit.h"

#include <EtsHilfen.h>
#include <LogFkt.h>

#include <cstring>
#include <memory>

namespace K47 {

bool TFormMainKern::CopyDevice(int newDeviceId, int sourceDeviceId, bool flag) {
  LOG_FKT("TFormMainKern::CopyDevice");
  if (!Cdi) return false;
  // 1. ETS's progress meter.
  TEtsMeter* meter = Cdi->CoMeterDlgOpen(Handle(), 13);
  if (meter) Cdi->CoMeterSetCaption(meter, Spredit::Text(9220));
  auto dialog = meter ? std::make_unique<TEtsProgressDialog>(meter) : nullptr;
  if (dialog) dialog->EtsMeterSetText(Spredit::Text(9174));
  auto schliessen = [&] {
    dialog.reset();
    if (meter) Cdi->CoMeterDlgClose(meter);
    meter = nullptr;
  };
  auto fehler = [&] {
    MessageBoxA(Handle(), Spredit::Text(9100), Spredit::Text(9220), MB_ICONERROR);
    schliessen();
    return false;
  };
  auto abgebrochen = [&] { return dialog && dialog->EtsGetAbortFlag(); };
  // The instance of the new device.
  DAL_DEVICE record{};
  record.Size = sizeof(DAL_DEVICE);
  if (Cdi->DalGetDeviceData(DAL_BY_ID, newDeviceId, -1, -1, -1, -1, record) != DAL_OK) {
    std::memset(&record, 0, sizeof(record));
    record.Size = sizeof(DAL_DEVICE);
    record.DeviceId = newDeviceId;
  }
  bool nichtAngelegt = false;
  TDeviceInstanz* instanz = FindeOderErzeuge(newDeviceId, record, nichtAngelegt);
  if (nichtAngelegt || !instanz) {
    schliessen();
    return false;
  }
  AktDevInst = instanz;
  // The source device's data from its BLOB.
  if (dialog) dialog->EtsMeterSetPosition(5);
  if (abgebrochen()) return fehler();
  unsigned char* daten = nullptr;
  unsigned long laenge = 0;
  if (!Cdi->BlobRead(daten, laenge, sourceDeviceId)) {
    // The copy's failure message with its reason, the first line of 9095:
    // "Die ETS-Daten konnten nicht erreicht werden."
    const std::string& grund = Spredit::Text(9095);
    MessageBoxA(Handle(),
                Spredit::Text(9100) + "\n" +
                    (Cdi->BlobZuGross() ? DatenZuGrossText(Cdi->BlobZuGross()) : grund.substr(0, grund.find('\n'))),
                Spredit::Text(9220), MB_ICONERROR);
    schliessen();
    return false;
  }
  TMemoryStream stream;
  stream.SetSize(static_cast<std::int64_t>(laenge));
  stream.SetPosition(0);
  if (laenge) stream.Write(daten, static_cast<std::int64_t>(laenge));
  stream.SetPosition(0);
  if (dialog) dialog->EtsMeterSetPosition(9);
  // The data copied into the new device, whose id goes to ETS.
  if (abgebrochen()) return fehler();
  if (!instanz->IxarCdiCopy(&stream, flag, dialog.get())) return fehler();
  if (!SetParamDeviceIdToEts(newDeviceId)) return fehler();
  instanz->WriteBlob();
  instanz->SetGrpAdrGeladen(false);
  if (dialog) {
    dialog->EtsMeterSetText1("");
    dialog->EtsMeterSetText2("");
    for (int p = 80; p <= 99; ++p) dialog->EtsMeterSetPosition(p);
  }
  schliessen();
  return true;
}

}  // namespace K47
