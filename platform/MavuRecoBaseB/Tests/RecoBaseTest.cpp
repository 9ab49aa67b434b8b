// The base services of a reconstruction: reads of an image area, the
// database's records and the object tables.
#include <IxarDatenbank.h>
#include <RecoDataManagament.h>
#include <RecoObjectManagement.h>

#include <Classes.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TMemoryStream Strom(const std::vector<std::uint8_t>& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  return s;
}

TEST(RecoDataManagament, ReadsByOffsetAndAddressAndRefusesOutside) {
  auto s = Strom({0x12, 0xA5, 0x0A, 0x01});
  TRecoDataManagament d(&s, 0x116, 0x119, 0, false);
  std::uint8_t b = 0x77;
  std::uint16_t w = 0;
  EXPECT_TRUE(d.GetByte(1, b));
  EXPECT_EQ(b, 0xA5);
  EXPECT_TRUE(d.GetWord(2, w));
  EXPECT_EQ(w, 0x0A01);  // high byte first
  EXPECT_TRUE(d.GetWordFromAddr(0x118, w));
  EXPECT_EQ(w, 0x0A01);
  EXPECT_TRUE(d.GetByteFromAddr(0x116, b));
  EXPECT_EQ(b, 0x12);

  b = 0x77;
  EXPECT_FALSE(d.GetByte(4, b));
  EXPECT_FALSE(d.GetWord(3, w));
  EXPECT_FALSE(d.GetByteFromAddr(0x115, b));
  EXPECT_FALSE(d.GetByteFromAddr(0x11A, b));
  EXPECT_EQ(b, 0x77);
}

TEST(RecoDataManagament, BitFields) {
  auto s = Strom({0xA5});  // 1010 0101
  TRecoDataManagament d(&s, 0x32F, 0x32F, 0, false);
  struct {
    int pos, count;
    std::uint8_t erwartet;
  } faelle[] = {{0, 2, 1}, {2, 2, 1}, {4, 4, 0xA}, {5, 3, 5}, {0, 8, 0xA5}, {7, 1, 1}, {6, 1, 0}};
  for (auto f : faelle) {
    std::uint8_t v = 0xFF;
    ASSERT_TRUE(d.GetBits(0, f.pos, f.count, v)) << f.pos << "/" << f.count;
    EXPECT_EQ(v, f.erwartet) << f.pos << "/" << f.count;
    ASSERT_TRUE(d.GetBitsFromAddr(0x32F, f.pos, f.count, v));
    EXPECT_EQ(v, f.erwartet);
  }
  std::uint8_t v = 0;
  EXPECT_FALSE(d.GetBits(0, 6, 3, v));
  EXPECT_FALSE(d.GetBits(0, 0, 0, v));
  EXPECT_FALSE(d.GetBits(1, 0, 1, v));
}

TEST(RecoDataManagament, MemoryBlockOnlyInsideTheArea) {
  auto s = Strom({1, 2, 3, 4, 5});
  TRecoDataManagament d(&s, 0x10, 0x14, 0, false);
  TMemoryStream ziel;
  ASSERT_TRUE(d.GetMemoryBlock(0x11, 3, &ziel));
  ASSERT_EQ(ziel.Size(), 3);
  EXPECT_EQ(static_cast<const std::uint8_t*>(ziel.Memory())[0], 2);
  EXPECT_EQ(ziel.Position(), 0);
  EXPECT_FALSE(d.GetMemoryBlock(0x13, 3, &ziel));
  EXPECT_FALSE(d.GetMemoryBlock(0x0F, 1, &ziel));
  EXPECT_EQ(ziel.Size(), 3);
}

TEST(IxarDatenbank, FreshHandlesFromOneAndWrite) {
  TIxarDatenbank db;
  TDatenStruktur* a = db.CreateDatensatz(0, 114, 0);
  TDatenStruktur* b = db.CreateDatensatz(1, 2, a->Handle);
  EXPECT_EQ(a->Handle, 1);
  EXPECT_EQ(b->Handle, 2);
  EXPECT_EQ(b->Typ, 2);
  EXPECT_EQ(b->Parent, 1);
  EXPECT_EQ(a->System, 0);
  EXPECT_EQ(b->System, 1);
  a->Name = "Gerät";
  TMemoryStream s;
  ASSERT_TRUE(db.Write(&s, "1.0"));
  TStringList zeilen;
  zeilen.LoadFromStream(s);
  // Device project data: header and maker line, the Version and DB sections.
  ASSERT_EQ(zeilen.Count(), 9);
  EXPECT_EQ(zeilen[2], "<Version>");
  EXPECT_EQ(zeilen[3], "Version=1.0");
  EXPECT_EQ(zeilen[4], "</Version>");
  EXPECT_EQ(zeilen[5], "<DB>");
  EXPECT_EQ(zeilen[6], a->GetDatensatz());
  EXPECT_EQ(zeilen[7], b->GetDatensatz());
  EXPECT_EQ(zeilen[8], "</DB>");
  EXPECT_FALSE(db.Write(nullptr, "1.0"));
}

TEST(RecoObjectManagement, ObjectDataAndGroupAddressesFromTheTables) {
  // Two objects: 0 with type 0 (1 bit), 1 with type 8 (16 bits).
  auto so = Strom({2, 0, 0x50, 0x17, 0, 0, 0x51, 0x1F, 8});
  auto sg = Strom({3, 0x11, 0x01, 0x0A, 0x01, 0x0A, 0x02});
  // Associations: entry 2 → object 0, entry 1 → object 0, entry 1 → object 1.
  auto sa = Strom({3, 2, 0, 1, 0, 1, 1});
  TRecoDataManagament o(&so, 0x006, 0x196, 0, false), g(&sg, 0x116, 0x11C, 0, false),
      a(&sa, 0x199, 0x329, 0, false);
  TIxarDatenbank db;
  TRecoObjectManagement om(&o, &g, &a, &db, nullptr, 6, 1, 4, 2, 3, true, 0, 0, 0, 0, 0, false, 1, 2, 1);
  std::uint8_t f = 0, t = 0, l = 0;
  ASSERT_TRUE(om.GetObjektData(1, f, t, l));
  EXPECT_EQ(f, 0x1F);
  EXPECT_EQ(t, 8);
  EXPECT_EQ(l, 16);
  EXPECT_FALSE(om.GetObjektData(2, f, t, l));

  bool gefunden = false;
  std::vector<std::uint16_t> ga, e;
  ASSERT_TRUE(om.GetObjektGroupAddresses(0, gefunden, ga, e));
  EXPECT_TRUE(gefunden);
  EXPECT_EQ(ga, (std::vector<std::uint16_t>{0x0A02, 0x0A01}));
  ASSERT_TRUE(om.GetObjektGroupAddresses(5, gefunden, ga, e));
  EXPECT_FALSE(gefunden);

  EXPECT_FALSE(om.CreateObjektDatensatz(0, 1, "", "", -100, 0, -1, 3020, 1, 15, 0, 0, 1));
  TDatenStruktur* ds = db.CreateDatensatz(0, 6901, 1);
  ASSERT_TRUE(om.CreateObjektDatensatz(1, ds->Handle, "", "", -100, 0, -1, 3020, 1, 15, 0, 0, 1));
  ASSERT_EQ(om.ObjektDatensaetze().size(), 1u);
  EXPECT_EQ(om.ObjektDatensaetze()[0].BasisNummer, 3020);
  EXPECT_EQ(om.ObjektDatensaetze()[0].GruppenAdressen, (std::vector<std::uint16_t>{0x0A01}));
}

TEST(RecoDataManagament, ASlotIsBoundedByItsLength) {
  // Twelve bytes behind the stream, but a slot of six: the seventh byte is
  // the next slot's and must not be read through this one.
  auto s = Strom({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  TRecoDataManagament slot(&s, 0x33C, 0x33C + 6, 6, false);
  std::uint8_t b = 0;
  EXPECT_TRUE(slot.GetByte(5, b));
  EXPECT_EQ(b, 6);
  EXPECT_FALSE(slot.GetByte(6, b));
  EXPECT_FALSE(slot.GetByteFromAddr(0x33C + 6, b));
  EXPECT_EQ(slot.Size(), 6u);
  // Length 0 keeps the whole window of a fixed area.
  TRecoDataManagament fest(&s, 0x10, 0x1B, 0, false);
  EXPECT_EQ(fest.Size(), 12u);
}

TEST(RecoObjectManagement, EnteredObjectsBecomeRecordsOnceAndAbsentOnesNone) {
  // Objects 0 (flags 0xDC: update, transmit, write, read, communication;
  // type 7), 1 (absent: no flags, no type) and 2 (flags 0x47, type 0).
  auto so = Strom({3, 0, 0, 0xDC, 7, 0, 0, 0, 0, 0, 0, 0x47, 0});
  auto sg = Strom({3, 0x11, 0x01, 0x0A, 0x01, 0x0A, 0x02});
  auto sa = Strom({3, 2, 0, 1, 0, 1, 2});
  TRecoDataManagament o(&so, 0x006, 0x196, 0, false), g(&sg, 0x116, 0x11C, 0, false),
      a(&sa, 0x199, 0x329, 0, false);
  TIxarDatenbank db;
  TRecoObjectManagement om(&o, &g, &a, &db, nullptr, 6, 1, 4, 2, 3, true, 0, 0, 0, 0, 0, false, 1, 2, 1);
  om.SetListEtsDbObjectData({{2, {2, 4711, 7, 1, "Sperren", "Ein/Aus"}}});
  TDatenStruktur* f = db.CreateDatensatz(1, 6908, 1);
  ASSERT_TRUE(om.CreateObjektDatensatz(0, f->Handle, "", "", -1, 0, -1, 300, 1, 15, 0, 0, 1));
  ASSERT_TRUE(om.CreateObjektDatensatz(1, f->Handle, "", "", -2, 0, -1, 300, 1, 15, 0, 0, 1));
  ASSERT_TRUE(om.CreateObjektDatensatz(2, f->Handle, "", "", -100, 6, 1, 1810, 2, 15, 0, 0, 1));
  ASSERT_TRUE(om.WriteObjektDatensaetze());
  ASSERT_TRUE(om.WriteObjektDatensaetze());  // nothing twice
  // Object 0 (two addresses: one secondary record), object 2; not object 1.
  ASSERT_EQ(db.Count(), 4);
  TDatenStruktur& o0 = *db.Find(2);
  EXPECT_EQ(o0.Typ, 806);
  EXPECT_EQ(o0.Parent, f->Handle);
  EXPECT_EQ(o0.System, 1);
  EXPECT_EQ(o0.Name, "Objekt 0");
  EXPECT_EQ(o0.Param1, 300);
  EXPECT_EQ(o0.Param4, 0);
  EXPECT_EQ(o0.Param8, 8);
  EXPECT_EQ(o0.Param15, 0x0A02);
  EXPECT_EQ(o0.Param14, 0x0A02);
  // Display order and value of the object, which the program's import sets in ETS.
  EXPECT_EQ(o0.Param16, 300);
  EXPECT_EQ(o0.Param17, 1);
  EXPECT_TRUE(o0.Bool3 && o0.Bool4 && o0.Bool5 && o0.Bool6 && o0.Bool7);
  EXPECT_EQ(o0.Next, 3);
  TDatenStruktur& weiter = *db.Find(3);
  EXPECT_EQ(weiter.Typ, 2);
  EXPECT_EQ(weiter.Parent, 2);
  EXPECT_EQ(weiter.Param15, 0x0A01);
  EXPECT_EQ(weiter.Name, "Next from Objekt 0 2");
  TDatenStruktur& o2 = *db.Find(4);
  EXPECT_EQ(o2.Name, "Sperren [Ein/Aus]");
  EXPECT_EQ(o2.Param1, 1812);
  EXPECT_EQ(o2.Param8, 1);
  // The value field and the number of accepted addresses, as the program's
  // object keeps them; object 0 accepts any number.
  EXPECT_EQ(o2.Param13, 6);
  EXPECT_EQ(o2.Param12, 1);
  EXPECT_EQ(o2.Param9, 0);
  EXPECT_EQ(o0.Param12, 0);
  EXPECT_EQ(o2.Param15, 0x0A01);
  EXPECT_TRUE(o2.Bool6 && o2.Bool4);
  EXPECT_FALSE(o2.Bool3 || o2.Bool5 || o2.Bool7);
}

}  // namespace
