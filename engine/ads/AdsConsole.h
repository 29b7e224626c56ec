#pragma once
// Console commands for the simulated ad networks (NETWORK is mobile, service or mediation):
//   ads NETWORK                       print the network's settings
//   ads NETWORK fill F                fill rate, 0 to 1
//   ads NETWORK delay N               frames from a load to its answer
//   ads NETWORK close N               frames a shown full-screen ad stays up
//   ads NETWORK fail TEXT...          message of a failed load
//   ads NETWORK reward on|off         whether rewarded ads earn their reward before closing
//   ads NETWORK log                   print what the network was asked and did
//   expect-ad NETWORK OP KIND COUNT   OP: asked (load requests), shown, or any ledger op
//                                     (create, load, loaded, failed, show, not-ready, hide,
//                                     destroy, close, reward, init); KIND: banner, interstitial,
//                                     rewarded, placement, a unit or placement id, or *
#include <string>
#include <vector>

namespace nw::ads {

// Whether the first word names one of the commands above.
bool IsAdsCommand(const std::vector<std::string>& words);
// Runs one of them. Returns false with `error` set when the command is malformed or an
// expectation fails; `expectFailed` (may be null) tells the two apart. Printed text goes to
// `output` (may be null).
bool HandleAdsCommand(const std::vector<std::string>& words, std::string* error, std::string* output = nullptr,
                      bool* expectFailed = nullptr);

}  // namespace nw::ads
