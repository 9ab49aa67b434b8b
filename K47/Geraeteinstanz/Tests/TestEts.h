/*
 * A test server builds its project database in the constructor and then starts a serving thread
 * that keeps at most one client connection open at a time. Each request is read with a short wait
 * and answered while holding Sperre_, the same mutex that Blob and SetzeBlob take on the test's
 * thread. BlobRead and BlobWrite are counted in atomics the test can check, and two atomic flags
 * change the answer without touching the database. DAL reads go through one template that decodes
 * a mode and a fixed number of filter integers. It then either returns a record by id or steps
 * through a single cursor kept across requests.
 */
#pragma once
// ETS for the device-instance tests: a project database of etshost with one
// K472 device and a group address, served on a local socket in a thread of
// the test, for the requests the device instance makes (BLOB, device, line,
// area and main-group reads, the device's objects and parameters). The test
// can make ETS fail a BLOB read or
// refuse a BLOB write. TEts2Cdi connects to it through K47_ETS_SOCKET.
#include <map>
#include <mutex>

#include "EtsTestServer.h"

namespace K47Test {

class TTestEts : public TEtsTestServer {
 public:
  // Devices and group addresses are created before Starten, so the serving thread only ever sees
  // the finished database.
  explicit TTestEts(const std::filesystem::path& ordner)
      : TEtsTestServer(ordner, "Test", TVerbindungen::Nacheinander) {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Db.GruppenAdresseAnlegen(0x0A05, "Licht");
    Db.GruppenAdresseAnlegen(0x1001, "Jalousie");
    Starten([this] { Bedienen(); });
  }
  // Anhalten runs in the destructor body, before Sperre_ and Cursor_, which the serving code uses,
  // are destroyed.
  ~TTestEts() override { Anhalten(); }

  // A device without a BLOB gives an empty vector, so the test cannot tell a missing BLOB from an
  // empty one.
  std::vector<std::uint8_t> Blob() {
    std::lock_guard<std::mutex> lock(Sperre_);
    return Db.BlobLesen(DeviceId).value_or(std::vector<std::uint8_t>());
  }
  void SetzeBlob(const std::string& text) {
    std::lock_guard<std::mutex> lock(Sperre_);
    Db.BlobSchreiben(DeviceId, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

  // The serving thread reads these on every request, so a test can switch them while the server
  // runs; Gelesen and Geschrieben count requests, including failed reads and refused writes.
  std::atomic<bool> LesenScheitert{false};
  std::atomic<bool> SchreibenAblehnen{false};
  std::atomic<int> Gelesen{0}, Geschrieben{0};

 private:
  void Bedienen() {
    int fd = -1;
    while (!Ende()) {
      // With no connection open, each pass waits for a client; a negative result keeps fd unset
      // and loops back to the Ende check.
      if (fd < 0) {
        fd = Annehmen();
        continue;
      }
      std::vector<std::uint8_t> payload;
      TEtsEmpfang e = EtsEmpfange(fd, payload, 20);
      if (e == TEtsEmpfang::Zeitablauf) continue;
      // Any result other than Ok or Zeitablauf closes the connection and goes back to accepting a
      // new client.
      if (e != TEtsEmpfang::Ok) {
        ::close(fd);
        fd = -1;
        continue;
      }
      // Holding the lock while answering keeps Db consistent with Blob and SetzeBlob called from
      // the test's thread.
      std::lock_guard<std::mutex> lock(Sperre_);
      Antworten(fd, payload);
    }
    if (fd >= 0) ::close(fd);
  }

  void Antworten(int fd, const std::vector<std::uint8_t>& payload) {
    TEtsLeser l(payload);
    TEtsNachricht a(TEtsArt::Antwort, l.Op());
    switch (l.Op()) {
      case TEtsOp::Hallo:
        // The greeting text is consumed but not checked; the answer is always 1.
        l.Text();
        a.I32(1);
        break;
      case TEtsOp::BlobRead: {
        int dev = l.I32();
        ++Gelesen;
        // A forced failure looks like a device without a BLOB: a false flag and zero bytes.
        auto blob = LesenScheitert ? std::nullopt : Db.BlobLesen(dev);
        a.Bool(blob.has_value());
        a.Bytes(blob ? blob->data() : nullptr, blob ? blob->size() : 0);
        break;
      }
      case TEtsOp::BlobWrite: {
        int dev = l.I32();
        auto daten = l.Bytes();
        ++Geschrieben;
        // When SchreibenAblehnen is set, the short-circuit leaves Db unchanged and the answer is
        // 0.
        a.I32(!SchreibenAblehnen && Db.BlobSchreiben(dev, daten) ? 1 : 0);
        break;
      }
      // DAL cases send their own reply and return, which skips the EtsSende below; the number is
      // how many filter integers follow the mode, 5 for devices and 2 for the rest.
      case TEtsOp::DalDevice: return Dal<DAL_DEVICE>(fd, l, 5);
      case TEtsOp::DalLine: return Dal<DAL_LINE>(fd, l, 2);
      case TEtsOp::DalArea: return Dal<DAL_AREA>(fd, l, 2);
      case TEtsOp::DalMaingroup: return Dal<DAL_MAINGROUP>(fd, l, 2);
      case TEtsOp::DalDeviceObject: return Dal<DAL_DEVICE_OBJECT>(fd, l, 2);
      case TEtsOp::DalDeviceParam: return Dal<DAL_DEVICE_PARAM>(fd, l, 2);
      default:
        EtsSende(fd, TEtsNachricht(TEtsArt::Fehler, l.Op()).Text("not served in this test"));
        return;
    }
    EtsSende(fd, a);
  }

  template <typename R>
  void Dal(int fd, TEtsLeser& l, int filter) {
    // f[0] is the id for DAL_BY_ID, and f[1] is the parent id used when a listing starts.
    const int mode = l.I32();
    std::vector<int> f;
    for (int i = 0; i < filter; ++i) f.push_back(l.I32());
    TEtsNachricht a(TEtsArt::Antwort, l.Op());
    R r{};
    int code = DAL_ERR;
    // Reading by id works for every record type; any other mode on a device, line or area stays
    // DAL_ERR.
    if (mode == DAL_BY_ID) {
      code = Db.Lies(f[0], r) ? DAL_OK : DAL_ERR;
    } else if constexpr (std::is_same_v<R, DAL_MAINGROUP> || std::is_same_v<R, DAL_DEVICE_OBJECT> ||
                         std::is_same_v<R, DAL_DEVICE_PARAM>) {
      // Only DAL_FIRST reloads the ids; every other mode continues Cursor_, which all three
      // listable types share.
      if (mode == DAL_FIRST) {
        if constexpr (std::is_same_v<R, DAL_MAINGROUP>)
          Cursor_ = {Db.MaingroupIds(f[1]), 0};
        else if constexpr (std::is_same_v<R, DAL_DEVICE_OBJECT>)
          Cursor_ = {Db.DeviceObjectIds(f[1]), 0};
        else
          Cursor_ = {Db.DeviceParamIds(f[1]), 0};
      }
      // Ids whose record cannot be read are skipped: with ids {3, 7} and 3 unreadable, the first
      // call returns record 7 with DAL_OK and the next call returns DAL_END.
      code = DAL_END;
      while (Cursor_.second < Cursor_.first.size())
        if (Db.Lies(Cursor_.first[Cursor_.second++], r)) {
          code = DAL_OK;
          break;
        }
    }
    a.I32(code);
    // The record goes out as the raw bytes of R, and only with DAL_OK.
    if (code == DAL_OK) a.Bytes(&r, sizeof(R));
    EtsSende(fd, a);
  }

  std::mutex Sperre_;
  // The ids of the current listing, paired with the index of the next one to return.
  std::pair<std::vector<int>, std::size_t> Cursor_;
};

}  // namespace K47Test
