// The plug-in's enumerations over the link against etshost's session and
// its real project database: ETS hands the rest of an enumeration over with
// its first record, and the plug-in's "next" reads must still see exactly
// what reading record by record would have shown (the ids as they stood at
// "first", each record as it stands when it is read, records removed
// meanwhile skipped), also when the plug-in writes in the middle of a walk
// or a callback begins.
#include <Bus.h>
#include <Ets2Cdi.h>
#include <ProjektDb.h>
#include <Sitzung.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace EtsHost;

namespace {

template <typename R>
R Satz() {
  R r{};
  r.Size = sizeof(R);
  return r;
}

class Aufzaehlung : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/aufzaehlung-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    Ordner = muster;
    Db = std::make_unique<TProjektDb>(TProjektDb::Anlegen(Ordner / "p.etsprj", "P"));
    Dev = Db->GeraetAnlegen(LiesProdukt(PRODUKT_DATEI), 1, 1, 5, 18, 8, "");
    // Buttons 3 to 6 as rockers: two objects each.
    for (const auto& p : Db->Parameter(Dev))
      if (p.DisplayOrder >= 300 && p.DisplayOrder <= 600) Db->SetzeParameter(p.DeviceParamId, 2);
    for (int i = 1; i <= 6; ++i)
      Subs.push_back(Db->GruppenAdresseAnlegen(*ParseGruppenAdresse("1/0/" + std::to_string(i)), ""));
    Objekte = Db->DeviceObjectIds(Dev);
    ASSERT_GE(Objekte.size(), 6u);
    for (int s : Subs) Db->Verbinden(Objekte[0], s, -1);

    // etshost's session on a thread, the plug-in's link in this one.
    const std::string pfad = (Ordner / "ets.sock").string();
    int lausch = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adr{};
    adr.sun_family = AF_UNIX;
    std::strncpy(adr.sun_path, pfad.c_str(), sizeof(adr.sun_path) - 1);
    ASSERT_EQ(::bind(lausch, reinterpret_cast<sockaddr*>(&adr), sizeof(adr)), 0);
    ASSERT_EQ(::listen(lausch, 1), 0);
    Sitzung = std::make_unique<TSitzung>(*Db, Bus);
    Faden = std::thread([this, lausch] {
      Sitzung->Uebernehmen(::accept4(lausch, nullptr, nullptr, SOCK_CLOEXEC));
      ::close(lausch);
      while (!Ende && Sitzung->Laeuft()) {
        if (Rueckruf) {
          Sitzung->Rueckruf(TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbEditParameters).I32(Dev));
          Rueckruf = false;
        }
        Sitzung->Bedienen(10);
      }
    });
    ::setenv(EtsSocketUmgebung, pfad.c_str(), 1);
    Cdi = std::make_unique<TEts2Cdi>(nullptr, "244_K472", false);
    ::unsetenv(EtsSocketUmgebung);
    ASSERT_TRUE(Cdi->IsConnected());
  }

  void TearDown() override {
    Ende = true;
    Cdi.reset();
    if (Faden.joinable()) Faden.join();
    Sitzung.reset();
    Db.reset();
    std::filesystem::remove_all(Ordner);
  }

  // The link requests the session has served so far.
  unsigned long Anfragen() const {
    const std::string k = Sitzung->Kosten();
    return std::stoul(k.substr(k.find("link requests ") + 14));
  }

  // Has etshost send the edit callback and runs `arbeit` as its handler.
  void ImRueckruf(const std::function<void()>& arbeit) {
    bool gelaufen = false;
    Cdi->OnCdiEditParameters = [&](bool& finished, int& result, int) {
      arbeit();
      gelaufen = true;
      finished = true;
      result = 1;
    };
    Rueckruf = true;
    while (Rueckruf || !gelaufen) Cdi->ProcessMessages(50);
    Cdi->OnCdiEditParameters = nullptr;
  }

  // Walks the enumeration `lesen` through the link and, beside it, the way
  // ETS answers "first" and "next" one by one: the ids of `ids()` at the
  // first read, each record read when its turn comes. `vorher[k]` runs
  // before read k (read 0 is "first").
  template <typename R>
  void Vergleiche(const std::function<int(int, R&)>& lesen, const std::function<std::vector<int>()>& ids,
                  std::map<int, std::function<void()>> vorher = {}) {
    std::vector<int> stand;
    std::size_t pos = 0;
    for (int k = 0;; ++k) {
      SCOPED_TRACE("read " + std::to_string(k));
      if (vorher.count(k)) vorher[k]();
      if (k == 0) stand = ids();
      R soll{};
      int erwartet = DAL_END;
      while (pos < stand.size())
        if (Db->Lies(stand[pos++], soll)) {
          erwartet = DAL_OK;
          break;
        }
      soll.Size = sizeof(R);
      R ist = Satz<R>();
      ASSERT_EQ(lesen(k == 0 ? DAL_FIRST : DAL_NEXT, ist), erwartet);
      if (erwartet != DAL_OK) {
        // Past the end the walk stays there.
        EXPECT_EQ(lesen(DAL_NEXT, ist), DAL_END);
        return;
      }
      EXPECT_EQ(std::memcmp(&ist, &soll, sizeof(R)), 0);
    }
  }

  std::function<int(int, DAL_DEVICE_OBJECT&)> ObjekteLesen() {
    return [this](int mode, DAL_DEVICE_OBJECT& r) { return Cdi->DalGetDeviceObjectData(mode, -1, Dev, r); };
  }
  std::function<std::vector<int>()> ObjektIds() {
    return [this] { return Db->DeviceObjectIds(Dev); };
  }

  std::filesystem::path Ordner;
  std::unique_ptr<TProjektDb> Db;
  TKeinGeraet Bus;
  std::unique_ptr<TSitzung> Sitzung;
  std::unique_ptr<TEts2Cdi> Cdi;
  std::thread Faden;
  std::atomic<bool> Ende{false}, Rueckruf{false};
  int Dev = 0;
  std::vector<int> Subs, Objekte;
};

TEST_F(Aufzaehlung, AWholeWalkCostsOneRequest) {
  const unsigned long vorher = Anfragen();
  auto p = Satz<DAL_DEVICE_PARAM>();
  int n = 0;
  for (int mode = DAL_FIRST; Cdi->DalGetDeviceParamData(mode, -1, Dev, p) == DAL_OK; mode = DAL_NEXT) ++n;
  EXPECT_EQ(n, static_cast<int>(Db->DeviceParamIds(Dev).size()));
  EXPECT_GT(n, 50);
  EXPECT_EQ(Anfragen() - vorher, 1u);
  // The same records as record by record.
  Vergleiche<DAL_DEVICE_PARAM>([this](int mode, DAL_DEVICE_PARAM& r) { return Cdi->DalGetDeviceParamData(mode, -1, Dev, r); },
                               [this] { return Db->DeviceParamIds(Dev); });
}

// Writes through the link in the middle of a walk: later records show the
// write, records it removed are skipped, records it made are not in the walk.
TEST_F(Aufzaehlung, AWriteInTheMiddleOfAWalkShowsAsRecordByRecord) {
  auto setze = [this](int reihenfolge, int wert) {
    for (const auto& p : Db->Parameter(Dev))
      if (p.DisplayOrder == reihenfolge) return Cdi->CoSetDeviceParameterValueLong(p.DeviceParamId, wert, false, false);
    return 0;
  };
  // A flag of a later object changes.
  Vergleiche(ObjekteLesen(), ObjektIds(), {{2, [&] { EXPECT_EQ(Cdi->SqlSetDeviceObjectReadFlag(Objekte[4], false), 1); }}});
  // Button 4 loses its objects and button 7 gets two new ones.
  Vergleiche(ObjekteLesen(), ObjektIds(), {{1, [&] {
                                              EXPECT_EQ(setze(400, 0), 1);
                                              EXPECT_EQ(setze(700, 2), 1);
                                            }}});
  // A link goes and one comes while the object's links are walked; then the
  // walk of the sub groups gets a new group address of its middle group.
  auto linksLesen = [this](int mode, DAL_SUB_TO_OBJECT& r) {
    return Cdi->DalGetSubgroupToObjectData(mode, -1, -1, Objekte[0], r);
  };
  auto linkIds = [this] { return Db->LinkIds(-1, Objekte[0]); };
  Vergleiche<DAL_SUB_TO_OBJECT>(linksLesen, linkIds, {{1, [&] {
                                                         EXPECT_TRUE(Cdi->CoUnlinkObjectFromSubGroup(Objekte[0], Subs[3], false));
                                                         EXPECT_TRUE(Cdi->CoUnlinkObjectFromSubGroup(Objekte[0], Subs[0], false));
                                                         EXPECT_EQ(Cdi->CoLinkObjectToSubGroup(Objekte[0], Subs[3], -1, false, false, false), 1);
                                                       }}});
  auto sub = Satz<DAL_SUBGROUP>();
  ASSERT_EQ(Cdi->DalGetSubgroupData(DAL_BY_ID, Subs[0], -1, sub), DAL_OK);
  const int mitte = sub.MiddlegroupId;
  Vergleiche<DAL_SUBGROUP>([&](int mode, DAL_SUBGROUP& r) { return Cdi->DalGetSubgroupData(mode, -1, mitte, r); },
                           [&] { return Db->SubgroupIds(mitte); },
                           {{3, [&] { EXPECT_GT(Cdi->CoCreateGroupAddress(Dev, 1, 0, 200, "neu"), 0); }},
                            {4, [&] { EXPECT_EQ(Cdi->SqlSetDeviceObjectCommFlag(Objekte[0], false), 1); }}});
}

// One cursor per record kind: a second "first" of the same kind replaces the
// walk, another kind does not disturb it.
TEST_F(Aufzaehlung, OneWalkPerRecordKind) {
  auto o = Satz<DAL_DEVICE_OBJECT>();
  ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_FIRST, -1, Dev, o), DAL_OK);
  auto p = Satz<DAL_DEVICE_PARAM>();
  ASSERT_EQ(Cdi->DalGetDeviceParamData(DAL_FIRST, -1, Dev, p), DAL_OK);
  ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_NEXT, -1, Dev, o), DAL_OK);
  EXPECT_EQ(o.DeviceObjectId, Objekte[1]);
  ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_FIRST, -1, Dev, o), DAL_OK);
  ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_NEXT, -1, Dev, o), DAL_OK);
  EXPECT_EQ(o.DeviceObjectId, Objekte[1]);
  // A walk with nothing in it, then "next" of that kind: the end.
  ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_FIRST, -1, 9999, o), DAL_END);
  EXPECT_EQ(Cdi->DalGetDeviceObjectData(DAL_NEXT, -1, Dev, o), DAL_END);
  // A record of the wrong size is refused and leaves the walk where it was.
  ASSERT_EQ(Cdi->DalGetDeviceParamData(DAL_NEXT, -1, Dev, p), DAL_OK);
  DAL_DEVICE_PARAM falsch = p;
  falsch.Size = 3;
  EXPECT_EQ(Cdi->DalGetDeviceParamData(DAL_NEXT, -1, Dev, falsch), DAL_ERR);
  const int id = p.DeviceParamId;
  ASSERT_EQ(Cdi->DalGetDeviceParamData(DAL_NEXT, -1, Dev, p), DAL_OK);
  EXPECT_NE(p.DeviceParamId, id);
}

// ETS changes its database only in front of a callback: a walk begun before
// reads the rest anew inside it, and inside a callback a read by id is
// asked once until a write.
TEST_F(Aufzaehlung, ACallbackAndAWriteDropWhatWasRead) {
  Vergleiche(ObjekteLesen(), ObjektIds(),
             {{2, [&] {
                 Db->SetzeFlag(int(TEtsFlag::Write), Objekte[3], false);
                 Db->Trennen(Objekte[0], Subs[1]);
                 ImRueckruf([&] {});
               }}});
  ImRueckruf([&] {
    auto d = Satz<DAL_DEVICE>();
    auto o = Satz<DAL_DEVICE_OBJECT>();
    const unsigned long vorher = Anfragen();
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(Cdi->DalGetDeviceData(DAL_BY_ID, Dev, -1, -1, -1, -1, d), DAL_OK);
      ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_BY_ID, Objekte[2], -1, o), DAL_OK);
    }
    EXPECT_EQ(Anfragen() - vorher, 2u);
    const bool lesen = o.ReadFlag > 0;
    EXPECT_EQ(Cdi->SqlSetDeviceObjectReadFlag(Objekte[2], !lesen), 1);
    ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_BY_ID, Objekte[2], -1, o), DAL_OK);
    EXPECT_EQ(o.ReadFlag > 0, !lesen);
    // Another device's object is not found by id with a device filter.
    EXPECT_EQ(Cdi->DalGetDeviceObjectData(DAL_BY_ID, Objekte[2], Dev + 1, o), DAL_END);
  });
  // Outside a callback every read by id asks ETS.
  const unsigned long vorher = Anfragen();
  auto d = Satz<DAL_DEVICE>();
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Cdi->DalGetDeviceData(DAL_BY_ID, Dev, -1, -1, -1, -1, d), DAL_OK);
  EXPECT_EQ(Anfragen() - vorher, 2u);
}

// Inside a callback ETS answers in advance what opening a device reads next:
// the application's communication objects, the links of the device's other
// objects and their group addresses. They stand for ETS's answers until a
// write, and a walk served from them is the walk ETS would have answered.
TEST_F(Aufzaehlung, AnswersInAdvanceHoldUntilAWrite) {
  for (int s : {Subs[4], Subs[5]}) Db->Verbinden(Objekte[1], s, -1);
  auto linksLesen = [this](int objekt) {
    return std::function<int(int, DAL_SUB_TO_OBJECT&)>(
        [this, objekt](int mode, DAL_SUB_TO_OBJECT& r) { return Cdi->DalGetSubgroupToObjectData(mode, -1, -1, objekt, r); });
  };
  auto linkIds = [this](int objekt) { return std::function<std::vector<int>()>([this, objekt] { return Db->LinkIds(-1, objekt); }); };
  ImRueckruf([&] {
    auto o = Satz<DAL_DEVICE_OBJECT>();
    auto c = Satz<DAL_COMM_OBJECT>();
    std::vector<int> kommunikation;
    for (int id : Objekte) {
      ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_BY_ID, id, -1, o), DAL_OK);
      kommunikation.push_back(o.CommObjectId);
    }
    unsigned long vorher = Anfragen();
    for (int id : kommunikation) {
      ASSERT_EQ(Cdi->DalGetCommunicationObjectData(DAL_BY_ID, id, -1, -1, c), DAL_OK);
      DAL_COMM_OBJECT soll{};
      ASSERT_TRUE(Db->Lies(id, soll));
      soll.Size = sizeof soll;
      EXPECT_EQ(std::memcmp(&c, &soll, sizeof soll), 0);
    }
    EXPECT_EQ(Anfragen() - vorher, 1u);

    // The links of the first object, then of the others without a request,
    // the group addresses of the links included.
    vorher = Anfragen();
    Vergleiche(linksLesen(Objekte[0]), linkIds(Objekte[0]));
    const unsigned long erste = Anfragen() - vorher;
    for (std::size_t i = 1; i < Objekte.size(); ++i) Vergleiche(linksLesen(Objekte[i]), linkIds(Objekte[i]));
    auto sub = Satz<DAL_SUBGROUP>();
    auto mitte = Satz<DAL_MIDDLEGROUP>();
    auto haupt = Satz<DAL_MAINGROUP>();
    ASSERT_EQ(Cdi->DalGetSubgroupData(DAL_BY_ID, Subs[5], -1, sub), DAL_OK);
    ASSERT_EQ(Cdi->DalGetMiddlegroupData(DAL_BY_ID, sub.MiddlegroupId, -1, mitte), DAL_OK);
    ASSERT_EQ(Cdi->DalGetMaingroupData(DAL_BY_ID, mitte.MaingroupId, -1, haupt), DAL_OK);
    EXPECT_EQ(Anfragen() - vorher, erste);
    EXPECT_EQ(int{sub.SubgroupId}, Subs[5]);

    // A write: the walks and reads ask ETS again and see it.
    EXPECT_TRUE(Cdi->CoUnlinkObjectFromSubGroup(Objekte[1], Subs[4], false));
    EXPECT_EQ(Cdi->CoLinkObjectToSubGroup(Objekte[2], Subs[4], -1, false, false, false), 1);
    vorher = Anfragen();
    for (std::size_t i = 0; i < Objekte.size(); ++i) Vergleiche(linksLesen(Objekte[i]), linkIds(Objekte[i]));
    EXPECT_GT(Anfragen() - vorher, 0u);
    ASSERT_EQ(Cdi->DalGetDeviceObjectData(DAL_BY_ID, Objekte[1], -1, o), DAL_OK);
    DAL_DEVICE_OBJECT soll{};
    ASSERT_TRUE(Db->Lies(Objekte[1], soll));
    EXPECT_STREQ(o.GroupAddresses3, soll.GroupAddresses3);
  });
}

}  // namespace
