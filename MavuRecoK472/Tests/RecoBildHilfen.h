#pragma once
// Small synthetic device images for the rebuilder tests: the user memory
// 0x000-0x48B as bytes, the rebuilders' data accesses over it, a database
// with the system record as Handle 1, and an object management that records
// every object entry and can be told to refuse one.
#include <IxarDatenbank.h>
#include <RecoDataManagament.h>
#include <RecoErrors.h>
#include <RecoObjectManagement.h>

#include <Classes.h>
#include <DatenStruktur.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RecoBild {

// One object entry as the rebuilder asked for it.
struct TEintrag {
  int Objekt, Handle, Basis, Satz, Offset;
  bool operator==(const TEintrag&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const TEintrag& e) {
  return o << "{" << e.Objekt << " h" << e.Handle << " b" << e.Basis << " s" << e.Satz << " o" << e.Offset << "}";
}

class TAufzeichnung : public TRecoObjectManagement {
 public:
  TAufzeichnung(TIxarDatenbank* db, TRecoErrors* fehler)
      : TRecoObjectManagement(nullptr, nullptr, nullptr, db, fehler, 6, 1, 4, 2, 3, true, 0, 0, 0, 0, 0, false, 1, 2,
                              1) {}
  bool CreateObjektDatensatz(int objekt, int handle, const std::string& t1, const std::string& t2, int offset, int int1,
                             int int2, int basis, int satz, int int3, int z1, int z2, int z3) override {
    EXPECT_EQ(t1, "");
    EXPECT_EQ(t2, "");
    EXPECT_EQ(int1, 0);
    EXPECT_EQ(int2, -1);
    EXPECT_EQ(int3, 15);
    EXPECT_EQ(z1 * 100 + z2 * 10 + z3, 1);
    if (objekt == Verweigern) return false;
    Eintraege.push_back({objekt, handle, basis, satz, offset});
    return true;
  }
  std::vector<TEintrag> Eintraege;
  int Verweigern = -1;
};

struct TBild {
  std::vector<std::uint8_t> User = std::vector<std::uint8_t>(0x48C, 0);
  std::uint8_t& Allg(int k) { return User[0x32F + k]; }
  std::uint8_t& Slot(int taste, int byte) { return User[0x33C + 6 * (taste - 1) + byte]; }
  std::uint8_t& Regler(int byte) { return User[0x390 + byte]; }
  std::uint8_t& Uhr(int byte) { return User[0x427 + byte]; }
  // Gives object n a table entry (flags, type) so it counts as present.
  void Objekt(int n, std::uint8_t flags = 0x5C, std::uint8_t typ = 0) {
    User[0x007 + 4 * n + 2] = flags;
    User[0x007 + 4 * n + 3] = typ;
  }
};

// Everything one rebuilder run needs, over a copy of an image.
struct TLauf {
  explicit TLauf(const TBild& bild) {
    strom.Write(bild.User.data(), static_cast<std::int64_t>(bild.User.size()));
    strom.SetPosition(0);
    user = std::make_unique<TRecoDataManagament>(&strom, 0x000, 0x48B, 0, false);
    Bereich(allg, allgStrom, 0x32F, 0x33B);
    Bereich(regler, reglerStrom, 0x390, 0x3DD);
    Bereich(uhr, uhrStrom, 0x427, 0x47B);
    db.CreateDatensatz(0, 114, 0);  // the system record, Handle 1
  }
  void Bereich(std::unique_ptr<TRecoDataManagament>& d, TMemoryStream& s, std::uint32_t first, std::uint32_t last) {
    EXPECT_TRUE(user->GetMemoryBlock(first, last - first + 1, &s));
    d = std::make_unique<TRecoDataManagament>(&s, first, last, 0, false);
  }
  // The records of a Datentyp in Handle order.
  std::vector<TDatenStruktur*> Typ(int typ) {
    std::vector<TDatenStruktur*> v;
    for (auto& [h, ds] : db.Daten()) {
      if (ds.Typ == typ) v.push_back(db.Find(h));
    }
    return v;
  }
  TDatenStruktur* Erster(int typ) {
    auto v = Typ(typ);
    return v.empty() ? nullptr : v.front();
  }
  std::vector<std::string> Meldungen() const {
    std::vector<std::string> m;
    for (auto& e : fehler.Eintraege()) {
      EXPECT_EQ(e.Extra, "");
      m.push_back(e.Parameter + "/" + e.Default);
    }
    return m;
  }
  // The entries of one rebuilder, by its name.
  std::vector<std::string> MeldungenVon(const std::string& teil) const {
    std::vector<std::string> m;
    for (auto& e : fehler.Eintraege())
      if (e.Teil == teil) m.push_back(e.Parameter + "/" + e.Default);
    return m;
  }
  // The entries made for one record, without its Handle.
  std::vector<TEintrag> EintraegeVon(int handle) const {
    std::vector<TEintrag> v;
    for (auto e : om.Eintraege)
      if (e.Handle == handle) v.push_back({e.Objekt, 0, e.Basis, e.Satz, e.Offset});
    return v;
  }
  std::vector<int> Objekte() const {
    std::vector<int> v;
    for (auto& e : om.Eintraege) v.push_back(e.Objekt);
    return v;
  }
  const TEintrag* Eintrag(int objekt) const {
    for (auto& e : om.Eintraege)
      if (e.Objekt == objekt) return &e;
    return nullptr;
  }

  TMemoryStream strom, allgStrom, reglerStrom, uhrStrom;
  std::unique_ptr<TRecoDataManagament> user, allg, regler, uhr;
  TIxarDatenbank db;
  TRecoErrors fehler;
  TAufzeichnung om{&db, &fehler};
};

// Field expectations of one record: field name and value.
using TFelder = std::vector<std::pair<std::string, std::int32_t>>;

inline void Pruefe(TDatenStruktur* ds, const TFelder& felder) {
  ASSERT_NE(ds, nullptr);
  for (const auto& [feld, wert] : felder) {
    if (feld.rfind("Bool", 0) == 0) {
      EXPECT_TRUE(ds->FeldGleich(feld, wert != 0)) << feld << " != " << wert << " in " << ds->GetDatensatz();
    } else {
      EXPECT_TRUE(ds->FeldGleich(feld, wert)) << feld << " != " << wert << " in " << ds->GetDatensatz();
    }
  }
}

}  // namespace RecoBild
