// Where each text was drawn, by the corner it was drawn at, for the back
// ends' windows. Drawing blanks over a text is how the panel erases it, but
// in a proportional face blanks are narrower than most characters ("S9+"
// then "S4  " leaves a sliver of the "+"): a text drawn where another was
// drawn before erases the whole cell the earlier one covered.
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace pelora {

struct CellRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class DrawnCells {
public:
    // Records the cell of a text drawn with its top-left corner at (x, y)
    // and returns the parts of the earlier text's cell drawn from the same
    // corner that the new cell leaves uncovered (none, one or two).
    std::vector<CellRect> replace(const CellRect& cell) {
        std::vector<CellRect> uncovered;
        auto key = std::make_pair(cell.x, cell.y);
        auto old = cells_.find(key);
        if (old != cells_.end()) {
            const CellRect& o = old->second;
            if (o.w > cell.w) uncovered.push_back({cell.x + cell.w, o.y, o.w - cell.w, o.h});
            if (o.h > cell.h) uncovered.push_back({o.x, cell.y + cell.h, std::min(o.w, cell.w), o.h - cell.h});
        }
        cells_[key] = cell;
        return uncovered;
    }
    void clear() { cells_.clear(); }

private:
    std::map<std::pair<int, int>, CellRect> cells_;
};

}  // namespace pelora
