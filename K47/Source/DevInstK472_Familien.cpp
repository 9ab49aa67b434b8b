// TDeviceInstanzK472, the function families (placeholder bodies until the
// families are built): nothing is created and no request is served.
#include <K472System.h>
#include <LogFkt.h>

#include "DevInstK472.h"

namespace K47 {

// Each handler of this kind answers false and never writes its bool out-parameter, so the caller
// sees the flag exactly as it passed it in.
bool TDeviceInstanzK472::UserDeviceMessage_TastsensorFunktion(HWND, tagWmUserDevice*, bool&) { return false; }
bool TDeviceInstanzK472::WmUserDatenTransport_TastsensorFunktion(HWND, tagRecDatenTransport*, bool&) { return false; }
bool TDeviceInstanzK472::UserDeviceMessage_RaumtemperaturReglerFunktion(HWND, tagWmUserDevice*, bool&) { return false; }
bool TDeviceInstanzK472::WmUserDatenTransport_RaumtemperaturReglerFunktion(HWND, tagRecDatenTransport*, bool&) {
  return false;
}
bool TDeviceInstanzK472::UserDeviceMessage_SzenenFunktion(HWND, tagWmUserDevice*, bool&) { return false; }
bool TDeviceInstanzK472::WmUserDatenTransport_SzenenFunktion(HWND, tagRecDatenTransport*, bool&) { return false; }
bool TDeviceInstanzK472::UserDeviceMessage_SteuerFunktion(HWND, tagWmUserDevice*, bool&) { return false; }
bool TDeviceInstanzK472::WmUserDatenTransport_SteuerFunktion(HWND, tagRecDatenTransport*, bool&) { return false; }
// The Modify functions leave the passed system object untouched and answer false for any input;
// the Steuer variant does so whatever its int argument.
bool TDeviceInstanzK472::ModifyTastsensorFunktion(HWND, MavuK472::TTs7System*) { return false; }
bool TDeviceInstanzK472::ModifyReglerFunktion(HWND, MavuK472::TTs7System*) { return false; }
bool TDeviceInstanzK472::ModifySzenenFunktion(HWND, MavuK472::TTs7System*) { return false; }
bool TDeviceInstanzK472::ModifySteuerFunktion(HWND, MavuK472::TTs7System*, int) { return false; }
// Creation reports success without building anything: the Tastsensor variant answers the int 1 and
// the Regler and Szenen variants answer true. A caller that checks these results goes on as if the
// family had been made.
int TDeviceInstanzK472::CreateTastsensorFunktion(HWND, TDataBasis*, bool) { return 1; }
bool TDeviceInstanzK472::CreateReglerFunktion(HWND, TDataBasis*, bool) { return true; }
bool TDeviceInstanzK472::CreateSzenenFunktion(HWND, TDataBasis*, bool) { return true; }
// The InitDaten functions leave the passed record exactly as it was and answer false, so no record
// gets family-specific defaults from here.
bool TDeviceInstanzK472::InitDaten_TastsensorFunktion(TDatenStruktur&) { return false; }
bool TDeviceInstanzK472::InitDaten_RaumtemperaturReglerFunktion(TDatenStruktur&) { return false; }
bool TDeviceInstanzK472::InitDaten_SzenenFunktion(TDatenStruktur&) { return false; }
bool TDeviceInstanzK472::InitDaten_SteuerFunktion(TDatenStruktur&) { return false; }
// Both out-parameters keep their incoming values and the answer is always false, so no object has
// a preview number.
bool TDeviceInstanzK472::GetVorschauNummer(TDataBasis*, int&, std::uint8_t&) { return false; }

}  // namespace K47
