// Fuzz target for the quick-help readers: any bytes as a rich-text file and
// as a plain-text file, and any bytes as the stored list of expanded nodes.
// The text reader stays inside its input, a section is a part of the text,
// and the node list keeps only numbers.
#include <FormVerwModell.h>
#include <Schnellhilfe.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace K47;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = RtfNachText(bytes);
  for (int n : {0, 1, 7, 12}) {
    const std::string abschnitt = SchnellhilfeRtfAbschnitt(text, n, false);
    if (!abschnitt.empty() && text.find(abschnitt) == std::string::npos) std::abort();
  }
  std::vector<std::string> zeilen;
  std::istringstream s(bytes);
  for (std::string z; std::getline(s, z);) zeilen.push_back(z);
  if (SchnellhilfeTxtAbschnitt(zeilen, 7).size() > zeilen.size()) std::abort();

  static TFormVerwModell form;
  TStringList liste;
  for (const std::string& z : zeilen) liste.Add(z);
  form.SetListExpandedTreeNodes(liste);
  if (form.ExpandedTreeNodes().size() > zeilen.size()) std::abort();
  return 0;
}
