// What the work-category master checks across rows of table 区分, free of
// the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace db {
class Dataset;
}

namespace masters {

// The message for a category code another row already has.
std::string duplicateCategoryMessage(std::string_view code);

// Why the current row of `kbn` may not be stored, or nullopt: its code 区分
// may be no other row's. The attendance computations find a category by its
// code; a second row under one code would never be read.
std::optional<std::string> categoryRowProblem(db::Dataset& kbn);

}  // namespace masters
