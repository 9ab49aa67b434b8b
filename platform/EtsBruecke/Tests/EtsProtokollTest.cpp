/*
 * Tests the ETS message encoding, its framing over a socket and the plug-in side's connection
 * class. A message built field by field must read back the same, and malformed payloads must raise
 * EEtsProtokoll. Frames sent over a Unix socket pair must yield the Ok, Zeitablauf, ZuGross and
 * Geschlossen outcomes. An unconnected TEts2Cdi_Extended1 must fail every call, and both ends must
 * refuse a peer running under another user id.
 */
#include <EtsProtokoll.h>
#include <Ets2Cdi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
TEST(EtsProtokoll, RoundTripOfEveryFieldKind) {
  TEtsNachricht n(TEtsArt::Anfrage, TEtsOp::CoLink);
  // Bytes(nullptr, 0) writes an empty block, which must read back as an empty vector rather than
  // fail.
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
  // Ende throws while unread bytes remain, so this proves every written field was consumed in
  // order.
  EXPECT_NO_THROW(l.Ende());
}

TEST(EtsProtokoll, MalformedPayloadsThrow) {
  using V = std::vector<std::uint8_t>;
  // no header, wrong magic, unknown kind
  for (const V& v : {V{}, V{'X', 'E', 1, 0, 0}, V{'K', 'E', 9, 0, 0}})
    EXPECT_THROW(TEtsLeser{v}, EEtsProtokoll);
  // a block length beyond the end, and reading past the end
  V lang = TEtsNachricht(TEtsArt::Anfrage, TEtsOp::Hallo).U32(1000).Daten();
  // The reader takes the U32 of 1000 as a block length prefix, and that length runs past the
  // payload's end.
  TEtsLeser l(lang);
  EXPECT_THROW(l.Bytes(), EEtsProtokoll);
  TEtsLeser kurz(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::Hallo).Daten());
  // A header-only message has no bytes left for a 32-bit field.
  EXPECT_THROW(kurz.I32(), EEtsProtokoll);
  V rest = TEtsNachricht(TEtsArt::Anfrage, TEtsOp::Hallo).U8(1).Daten();
  // A single unread byte is enough for Ende to throw.
  EXPECT_THROW(TEtsLeser(rest).Ende(), EEtsProtokoll);
}

TEST(EtsProtokoll, FramesOverASocketAndOversizeRefused) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  // Both ends of a socket pair belong to this process, so the peer's user id is the own one.
  EXPECT_TRUE(EtsPeerIstEigenerBenutzer(sv[0]));
  ASSERT_TRUE(EtsSende(sv[0], TEtsNachricht(TEtsArt::Antwort, TEtsOp::EtsInfo).Text("x")));
  std::vector<std::uint8_t> p;
  ASSERT_EQ(EtsEmpfange(sv[1], p, 1000), TEtsEmpfang::Ok);
  EXPECT_EQ(TEtsLeser(p).Op(), TEtsOp::EtsInfo);
  // Nothing more was sent, so the short wait must end in Zeitablauf and not block.
  EXPECT_EQ(EtsEmpfange(sv[1], p, 10), TEtsEmpfang::Zeitablauf);
  // Written raw, these four bytes arrive as a frame length prefix far above what EtsEmpfange
  // accepts.
  const std::uint8_t riesig[4] = {0xFF, 0xFF, 0xFF, 0x7F};
  ASSERT_EQ(write(sv[0], riesig, 4), 4);
  EXPECT_EQ(EtsEmpfange(sv[1], p, 1000), TEtsEmpfang::ZuGross);
  close(sv[0]);
  // Once the writing end is closed, a read reports Geschlossen instead of waiting for the timeout.
  EXPECT_EQ(EtsEmpfange(sv[1], p, 1000), TEtsEmpfang::Geschlossen);
  close(sv[1]);
}

TEST(Ets2Cdi, WithoutConnectionEveryCallFails) {
  // With the socket variable unset, the constructor has no endpoint and stays unconnected.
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
  // The module name given to the constructor is kept even without a connection.
  EXPECT_EQ(cdi.GetModulName(), "244_K472");
}
}  // namespace

namespace {
// Both ends refuse a peer of another user id. Needs root to act as another
// user; the socket lies in an open folder so that only the id check stands
// between the two.
TEST(Ets2Cdi, PeersOfAnotherUserAreRefusedByBothEnds) {
  // Switching to another user id below needs root, so other users skip the test.
  if (getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  char muster[] = "/tmp/etspeer-XXXXXX";
  ASSERT_TRUE(mkdtemp(muster));
  std::string ordner = muster, pfad = ordner + "/s";
  // The folder and the socket are opened to everyone, so the foreign child may connect and only
  // the user-id check can refuse it.
  chmod(ordner.c_str(), 0777);
  int lausch = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adr{};
  adr.sun_family = AF_UNIX;
  std::strcpy(adr.sun_path, pfad.c_str());
  ASSERT_EQ(bind(lausch, reinterpret_cast<sockaddr*>(&adr), sizeof(adr)), 0);
  chmod(pfad.c_str(), 0777);
  ASSERT_EQ(listen(lausch, 1), 0);
  // The child sets its group id before its user id, since after setuid it could no longer change
  // its group. Exit code 2 means dropping privileges failed, 1 that it connected, and 0 that it
  // refused the host.
  pid_t kind = fork();
  if (kind == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    setenv(EtsSocketUmgebung, pfad.c_str(), 1);
    TEts2Cdi cdi(nullptr, "244_X", false);
    _exit(cdi.IsConnected() ? 1 : 0);
  }
  int fd = accept(lausch, nullptr, nullptr);
  ASSERT_GE(fd, 0);
  // The host side sees the child's foreign user id on the accepted socket.
  EXPECT_FALSE(EtsPeerIstEigenerBenutzer(fd));
  int status = 0;
  waitpid(kind, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the plug-in side accepted a foreign host";
  close(fd);
  close(lausch);
  std::filesystem::remove_all(ordner);
}
}  // namespace
