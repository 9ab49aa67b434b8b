// The plug-in side of the connection against a scripted host on a thread:
// callbacks are delivered on the thread that pumps the loop, requests made
// inside a callback are answered, malformed and oversized messages from the
// host are refused without harm.
#include <Ets2Cdi.h>
#include <EtsProtokoll.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
class FakeHost {
 public:
  FakeHost() {
    char muster[] = "/tmp/etsfake-XXXXXX";
    Ordner = mkdtemp(muster);
    Pfad = Ordner + "/s";
    Lausch = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adr{};
    adr.sun_family = AF_UNIX;
    std::strcpy(adr.sun_path, Pfad.c_str());
    bind(Lausch, reinterpret_cast<sockaddr*>(&adr), sizeof(adr));
    listen(Lausch, 1);
    setenv(EtsSocketUmgebung, Pfad.c_str(), 1);
  }
  ~FakeHost() {
    if (Fd >= 0) close(Fd);
    close(Lausch);
    std::filesystem::remove_all(Ordner);
    unsetenv(EtsSocketUmgebung);
  }
  // Accepts and answers the greeting.
  void Annehmen() {
    Fd = accept(Lausch, nullptr, nullptr);
    auto p = Empfange();
    TEtsLeser l(p);
    EXPECT_EQ(l.Op(), TEtsOp::Hallo);
    EXPECT_EQ(l.Text(), "244_X");
    EtsSende(Fd, TEtsNachricht(TEtsArt::Antwort, TEtsOp::Hallo).I32(1));
  }
  std::vector<std::uint8_t> Empfange() {
    std::vector<std::uint8_t> p;
    EXPECT_EQ(EtsEmpfange(Fd, p, 5000), TEtsEmpfang::Ok);
    return p;
  }
  std::string Ordner, Pfad;
  int Lausch = -1, Fd = -1;
};

TEST(Ets2Cdi, CallbacksRequestsAndRefusals) {
  FakeHost host;
  std::thread t([&] {
    host.Annehmen();
    // garbage: refused with an error answer
    const unsigned char kaputt[] = {3, 0, 0, 0, 'Z', 'Z', 'Z'};
    ASSERT_EQ(write(host.Fd, kaputt, sizeof(kaputt)), ssize_t(sizeof(kaputt)));
    EXPECT_EQ(TEtsLeser(host.Empfange()).Art(), TEtsArt::Fehler);
    // a callback whose handler reads a device record from the host
    EtsSende(host.Fd, TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbEditParameters).I32(42));
    auto anfrage = host.Empfange();
    TEtsLeser l(anfrage);
    EXPECT_EQ(l.Op(), TEtsOp::DalDevice);
    EXPECT_EQ(l.I32(), DAL_BY_ID);
    EXPECT_EQ(l.I32(), 42);
    DAL_DEVICE d{};
    d.Size = 1;  // the plug-in keeps its own size field
    d.DeviceId = 42;
    std::strcpy(d.Name, "Taster");
    EtsSende(host.Fd, TEtsNachricht(TEtsArt::Antwort, TEtsOp::DalDevice).I32(DAL_OK).Bytes(&d, sizeof(d)));
    TEtsLeser antwort(host.Empfange());
    EXPECT_EQ(antwort.Art(), TEtsArt::RueckrufAntwort);
    EXPECT_EQ(antwort.I32(), 1);
    EXPECT_FALSE(antwort.Bool());
    // a callback with a truncated body
    EtsSende(host.Fd, TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbCopyDevice).I32(1));
    EXPECT_EQ(TEtsLeser(host.Empfange()).Art(), TEtsArt::Fehler);
    // an oversized frame: refused, the plug-in closes the connection
    const unsigned char riesig[] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(write(host.Fd, riesig, 4), 4);
    EXPECT_EQ(TEtsLeser(host.Empfange()).Art(), TEtsArt::Fehler);
    std::vector<std::uint8_t> rest;
    EXPECT_EQ(EtsEmpfange(host.Fd, rest, 5000), TEtsEmpfang::Geschlossen);
  });
  TEts2Cdi_Extended1 cdi(nullptr, "244_X", false);
  ASSERT_TRUE(cdi.IsConnected());
  std::thread::id handlerThread;
  std::string name;
  int copies = 0;
  cdi.OnCdiEditParameters = [&](bool& finished, int& result, int dev) {
    handlerThread = std::this_thread::get_id();
    DAL_DEVICE d{};
    d.Size = sizeof(d);
    EXPECT_EQ(cdi.DalGetDeviceData(DAL_BY_ID, dev, -1, -1, -1, -1, d), DAL_OK);
    EXPECT_EQ(int{d.Size}, int(sizeof(d)));
    name = d.Name;
    DAL_DEVICE falsch{};
    falsch.Size = 100;  // wrong size: refused without asking the host
    EXPECT_EQ(cdi.DalGetDeviceData(DAL_BY_ID, dev, -1, -1, -1, -1, falsch), DAL_ERR);
    finished = false;
    result = 1;
  };
  cdi.OnCdiCopyDevice = [&](bool&, int&, int, int, bool) { ++copies; };
  for (int i = 0; i < 100 && cdi.ProcessMessages(100);) ++i;
  t.join();
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  EXPECT_EQ(name, "Taster");
  EXPECT_EQ(copies, 0);
  EXPECT_FALSE(cdi.IsConnected());
  // without the host every call fails as a failed ETS call
  EXPECT_FALSE(cdi.ReturnToEts(1));
  EXPECT_EQ(cdi.EibStopComm(), EIB_ERR_NO_CONNECTION);
}

// The host sent a callback just as the plug-in sent a request of its own
// (an idle-time BLOB write, say): the plug-in keeps the callback, takes the
// answer, and delivers the callback from its loop.
TEST(Ets2Cdi, CallbackCrossingARequestIsKeptForTheLoop) {
  FakeHost host;
  std::thread t([&] {
    host.Annehmen();
    auto anfrage = host.Empfange();
    EXPECT_EQ(TEtsLeser(anfrage).Op(), TEtsOp::ReturnToEts);
    EtsSende(host.Fd, TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbImportDevice).I32(7));
    EtsSende(host.Fd, TEtsNachricht(TEtsArt::Antwort, TEtsOp::ReturnToEts).I32(1));
    TEtsLeser antwort(host.Empfange());
    EXPECT_EQ(antwort.Op(), TEtsOp::CbImportDevice);
    EXPECT_EQ(antwort.I32(), 1);
  });
  TEts2Cdi_Extended1 cdi(nullptr, "244_X", false);
  ASSERT_TRUE(cdi.IsConnected());
  int importiert = -1;
  cdi.OnCdiImportDevice = [&](bool& finished, int& result, int dev) {
    importiert = dev;
    finished = true;
    result = 1;
  };
  EXPECT_TRUE(cdi.ReturnToEts(1));
  EXPECT_EQ(importiert, -1);  // not inside the request
  pollfd p{cdi.GetWaitFd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 1);  // the loop's descriptor says there is work
  EXPECT_TRUE(cdi.ProcessMessages(0));
  EXPECT_EQ(importiert, 7);
  t.join();
}

// ETS ended the session after setting the project back, wherever the news
// meets the plug-in: in its loop; in place of the answer to a request, a
// callback that crossed the request having come first; read while a change
// holds the callbacks back, one of them before it. Each time the handler
// runs at once and once, no callback is delivered any more, nothing more
// reaches ETS, and the connection counts as ended, not as lost (which
// would save the open device as after a crash).
TEST(Ets2Cdi, TheEndOfTheSessionIsActedOnAtOnceWhereverItArrives) {
  enum TWo { ImLoop, StattDerAntwort, BeiGehaltenenRueckrufen };
  for (const TWo wo : {ImLoop, StattDerAntwort, BeiGehaltenenRueckrufen}) {
    SCOPED_TRACE(wo == ImLoop ? "in the loop" : wo == StattDerAntwort ? "in place of an answer" : "callbacks held");
    FakeHost host;
    std::promise<void> gesendet;
    std::thread t([&] {
      host.Annehmen();
      if (wo == StattDerAntwort) EXPECT_EQ(TEtsLeser(host.Empfange()).Op(), TEtsOp::DalDevice);
      if (wo != ImLoop) EtsSende(host.Fd, TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbImportDevice).I32(7));
      EtsSende(host.Fd, TEtsNachricht(TEtsArt::SitzungsEnde, TEtsOp::CbStop));
      gesendet.set_value();
      std::vector<std::uint8_t> rest;
      EXPECT_EQ(EtsEmpfange(host.Fd, rest, 5000), TEtsEmpfang::Geschlossen);
    });
    TEts2Cdi_Extended1 cdi(nullptr, "244_X", false);
    ASSERT_TRUE(cdi.IsConnected());
    int ende = 0, importiert = 0;
    cdi.OnSitzungsEnde = [&] {
      ++ende;
      EXPECT_FALSE(cdi.IsConnected());
      EXPECT_FALSE(cdi.ReturnToEts(1));
    };
    cdi.OnCdiImportDevice = [&](bool&, int&, int) { ++importiert; };
    if (wo == ImLoop) {
      EXPECT_FALSE(cdi.ProcessMessages(5000));
    } else if (wo == StattDerAntwort) {
      DAL_DEVICE d{};
      d.Size = sizeof(d);
      EXPECT_EQ(cdi.DalGetDeviceData(DAL_BY_ID, 1, -1, -1, -1, -1, d), DAL_ERR);
    } else {
      gesendet.get_future().wait();
      cdi.SitzungsEndeSuchen();
    }
    EXPECT_EQ(ende, 1);
    EXPECT_TRUE(cdi.SitzungBeendet());
    EXPECT_FALSE(cdi.ConnectionLost());
    // The loop hears of it too, and delivers nothing.
    pollfd p{cdi.GetWaitFd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 1);
    EXPECT_FALSE(cdi.ProcessMessages(0));
    EXPECT_EQ(importiert, 0);
    EXPECT_EQ(ende, 1);
    t.join();
  }
}
}  // namespace
