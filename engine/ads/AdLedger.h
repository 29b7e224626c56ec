#pragma once
// What a network was asked and what it did, in order: tests and the console read it.
#include <string>
#include <string_view>
#include <vector>

namespace nw::ads {

// op: init, option, create, load, loaded, failed, show, shown, not-ready, hide, destroy, close,
// reward, error. kind: banner, interstitial, rewarded or placement. unit: the ad unit or placement.
struct AdLedgerEntry {
    int frame = 0;
    std::string op;
    std::string kind;
    std::string unit;
    std::string detail;
};

class AdLedger {
public:
    void Add(int frame, std::string op, std::string kind, std::string unit, std::string detail = {}) {
        entries_.push_back({frame, std::move(op), std::move(kind), std::move(unit), std::move(detail)});
    }
    // Entries of that op whose kind or unit is `what` ("*" matches all).
    int Count(std::string_view op, std::string_view what = "*") const {
        int n = 0;
        for (const auto& e : entries_)
            if (e.op == op && (what == "*" || e.kind == what || e.unit == what)) ++n;
        return n;
    }
    // The same entries themselves, oldest first.
    std::vector<AdLedgerEntry> Find(std::string_view op, std::string_view what = "*") const {
        std::vector<AdLedgerEntry> out;
        for (const auto& e : entries_)
            if (e.op == op && (what == "*" || e.kind == what || e.unit == what)) out.push_back(e);
        return out;
    }
    const std::vector<AdLedgerEntry>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<AdLedgerEntry> entries_;
};

}  // namespace nw::ads
