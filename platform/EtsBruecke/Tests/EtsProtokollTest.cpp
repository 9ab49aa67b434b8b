#include <EtsProtokoll.h>
#include <Ets2Cdi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {
TEST(EtsProtokoll, RoundTripOfEveryFieldKind) {
  TEtsNachricht n(TEtsArt::Anfrage, TEtsOp::CoLink);
  n.U8(7).I16(-2).U16(0xBEEF).I32(-123456).U32(0xDEADBEEF).Text("abc").Bytes(nullptr, 0);
  TEtsLeser l(n.Daten());
  EXPECT_EQ(l.Art(), TEtsArt::Anfrage);
  EXPECT_EQ(l.Op(), TEtsOp::CoLink);
  EXPECT_EQ(l.U8(), 7);
  EXPECT_EQ(l.I16(), -2);
  EXPECT_EQ(l.U16(), 0xBEEF);
  EXPECT_EQ(l.I32(), -123456);
  EXPECT_EQ(l.U32(), 0xDEADBEEFu);
  EXPECT_EQ(l.Text(), "abc");
  EXPECT_TRUE(l.Bytes().empty());
  EXPECT_NO_THROW(l.Ende());
}

TEST(EtsProtokoll, MalformedPayloadsThrow) {
  using V = std::vector<std::uint8_t>;
  // no header, wrong magic, unknown kind
  for (const V& v : {V{}, V{'X', 'E', 1, 0, 0}, V{'K', 'E', 9, 0, 0}})
    EXPECT_THROW(TEtsLeser{v}, EEtsProtokoll);
  // a block length beyond the end, and reading past the end
  V lang = TEtsNachricht(TEtsArt::Anfrage, TEtsOp::Hallo).U32(1000).Daten();
  TEtsLeser l(lang);
  EXPECT_THROW(l.Bytes(), EEtsProtokoll);
  TEtsLeser kurz(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::Hallo).Daten());
  EXPECT_THROW(kurz.I32(), EEtsProtokoll);
  V rest = TEtsNachricht(TEtsArt::Anfrage, TEtsOp::Hallo).U8(1).Daten();
  EXPECT_THROW(TEtsLeser(rest).Ende(), EEtsProtokoll);
}

TEST(EtsProtokoll, FramesOverASocketAndOversizeRefused) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  EXPECT_TRUE(EtsPeerIstEigenerBenutzer(sv[0]));
  ASSERT_TRUE(EtsSende(sv[0], TEtsNachricht(TEtsArt::Antwort, TEtsOp::EtsInfo).Text("x")));
  std::vector<std::uint8_t> p;
  ASSERT_EQ(EtsEmpfange(sv[1], p, 1000), TEtsEmpfang::Ok);
  EXPECT_EQ(TEtsLeser(p).Op(), TEtsOp::EtsInfo);
  EXPECT_EQ(EtsEmpfange(sv[1], p, 10), TEtsEmpfang::Zeitablauf);
  const std::uint8_t riesig[4] = {0xFF, 0xFF, 0xFF, 0x7F};
  ASSERT_EQ(write(sv[0], riesig, 4), 4);
  EXPECT_EQ(EtsEmpfange(sv[1], p, 1000), TEtsEmpfang::ZuGross);
  close(sv[0]);
  EXPECT_EQ(EtsEmpfange(sv[1], p, 1000), TEtsEmpfang::Geschlossen);
  close(sv[1]);
}

TEST(Ets2Cdi, WithoutConnectionEveryCallFails) {
  unsetenv(EtsSocketUmgebung);
  TEts2Cdi_Extended1 cdi(nullptr, "244_K472", false);
  EXPECT_FALSE(cdi.IsConnected());
  DAL_DEVICE dev{};
  dev.Size = sizeof(dev);
  EXPECT_EQ(cdi.DalGetDeviceData(3, 1, -1, -1, -1, -1, dev), DAL_ERR);
  unsigned char* data = nullptr;
  unsigned long len = 0;
  EXPECT_FALSE(cdi.BlobRead(data, len, 1));
  EXPECT_NE(cdi.EibStartComm(), 0);
  EXPECT_NE(cdi.EibStartComm(), 1);
  EXPECT_EQ(cdi.CoMeterDlgOpen(nullptr, 2), nullptr);
  EXPECT_FALSE(cdi.ProcessMessages(0));
  EXPECT_EQ(cdi.GetModulName(), "244_K472");
}
}  // namespace
