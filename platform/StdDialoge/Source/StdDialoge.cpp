/*
 * Forwards each standard-dialog call to the one installed TStdDialogeDienst, or gives a fixed
 * answer when none is installed. Only the pointer is stored, so an installed service must stay
 * alive until it is replaced or reset to null. TScriptedStdDialoge installs itself for its
 * lifetime and answers from its queues.
 */
#include "StdDialoge.h"

#include <LogFkt.h>

#include <mutex>

namespace {
// g_mutex guards only g_dienst. Dienst() releases the lock before the service is called, so a
// service method may itself call SetStdDialogeDienst without deadlocking.
std::mutex g_mutex;
TStdDialogeDienst* g_dienst = nullptr;

TStdDialogeDienst* Dienst() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_dienst;
}
}  // namespace

TStdDialogeDienst::~TStdDialogeDienst() = default;

void SetStdDialogeDienst(TStdDialogeDienst* dienst) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_dienst = dienst;
}

void StartDlgProgress(RecDlgProgress& rec) {
  LOG_FKT("StartDlgProgress");
  if (auto* d = Dienst()) d->StartProgress(rec.Caption, rec.Text, rec.Maximum);
}
void SetDlgProgress(int position, RecDlgProgress& rec) {
  if (auto* d = Dienst()) d->SetProgress(position, rec.Text);
}
void StopDlgProgress() {
  LOG_FKT("StopDlgProgress");
  if (auto* d = Dienst()) d->StopProgress();
}
void StartDlgProgressEx(RecDlgProgressEx rec) {
  LOG_FKT("StartDlgProgressEx");
  if (auto* d = Dienst()) d->StartProgress(rec.Caption, rec.Text, rec.Maximum);
}
void SetDlgProgressEx(RecDlgProgressEx rec, int position) {
  if (auto* d = Dienst()) d->SetProgress(position, rec.Text);
}
// The reversed-argument overload forwards to the other one, so both argument orders reach the same
// SetProgress call.
void SetDlgProgressEx(int position, RecDlgProgressEx rec) { SetDlgProgressEx(std::move(rec), position); }
void StopDlgProgressEx() {
  LOG_FKT("StopDlgProgressEx");
  if (auto* d = Dienst()) d->StopProgress();
}
int _StartDlgInfoEx(RecDlgInfoEx rec) {
  LOG_FKT("_StartDlgInfoEx");
  auto* d = Dienst();
  // Without a service the information box counts as closed with IDOK.
  return d ? d->InfoEx(rec) : IDOK;
}
bool _StartDlgSpracheinstellung(RecDlgDprache rec) {
  LOG_FKT("_StartDlgSpracheinstellung");
  auto* d = Dienst();
  return d ? d->Spracheinstellung(rec) : false;
}
int CheckMessageBox(const std::string& text, int dlgTyp, UINT buttons, const std::string& checkText,
                    bool& checked) {
  LOG_FKT("CheckMessageBox");
  auto* d = Dienst();
  if (d) return d->CheckMessageBox(text, dlgTyp, buttons, checkText, checked);
  // Without a service, the low four bits of buttons pick the button set. MB_YESNO, even with icon
  // flags added, answers IDNO; any other set answers IDOK. checked keeps the caller's value.
  return (buttons & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

// Construction replaces whatever service was installed before. Destruction installs null rather
// than restoring that earlier service.
TScriptedStdDialoge::TScriptedStdDialoge() { SetStdDialogeDienst(this); }
TScriptedStdDialoge::~TScriptedStdDialoge() { SetStdDialogeDienst(nullptr); }

void TScriptedStdDialoge::StartProgress(const std::string& caption, const std::string& text, int maximum) {
  ProgressOffen = true;
  Aufrufe.push_back("Start " + caption + "|" + text + "|" + std::to_string(maximum));
}
void TScriptedStdDialoge::SetProgress(int position, const std::string& text) {
  Aufrufe.push_back("Set " + std::to_string(position) + "|" + text);
}
void TScriptedStdDialoge::StopProgress() {
  ProgressOffen = false;
  Aufrufe.push_back("Stop");
}
int TScriptedStdDialoge::InfoEx(const RecDlgInfoEx& info) {
  Aufrufe.push_back("Info " + info.Caption);
  return IDOK;
}
bool TScriptedStdDialoge::Spracheinstellung(const RecDlgDprache& sprache) {
  Aufrufe.push_back("Sprache " + sprache.Caption);
  // An empty queue answers false, as if the language stayed unchanged.
  if (SprachAntworten.empty()) return false;
  const bool a = SprachAntworten.front();
  SprachAntworten.pop_front();
  return a;
}
int TScriptedStdDialoge::CheckMessageBox(const std::string& text, int, UINT, const std::string&, bool& checked) {
  Aufrufe.push_back("Check " + text);
  // The check box has its own queue, separate from the answers, so a test can script one without
  // the other. With CheckHaken empty, checked keeps the value the caller passed in.
  if (!CheckHaken.empty()) {
    checked = CheckHaken.front();
    CheckHaken.pop_front();
  }
  // With no scripted answer left, the box answers IDNO, so a run that runs out of answers never
  // confirms.
  if (CheckAntworten.empty()) return IDNO;
  const int a = CheckAntworten.front();
  CheckAntworten.pop_front();
  return a;
}
