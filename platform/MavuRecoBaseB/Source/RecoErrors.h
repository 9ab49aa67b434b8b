#pragma once
// The list of parameters that a rebuilder could not read from the image and
// gave their default instead.
#include <K47Export.h>

#include <string>
#include <vector>

struct TRecoErrorEintrag {
  std::string Teil, Parameter, Default, Extra;
};

class K47_EXPORT TRecoErrors {
 public:
  TRecoErrors();
  virtual ~TRecoErrors();
  void ErrorDefaultParam(const std::string& teil, const std::string& parameter, const std::string& standard,
                         const std::string& extra);
  // Shows the list in a detail box; an empty list shows nothing.
  void ShowErrors();
  const std::vector<TRecoErrorEintrag>& Eintraege() const { return FEintraege; }

 private:
  std::vector<TRecoErrorEintrag> FEintraege;
};
