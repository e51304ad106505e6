/*
 * Refuses a category row whose trimmed code another stored row already has. Without a connection
 * it reports no problem.
 */
#include "masters/categories.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "rtl/strings.h"

namespace masters {

std::string duplicateCategoryMessage(std::string_view code) {
    return "区分 '" + std::string(code) + "' は既に登録されています。別の区分を入力して下さい。";
}

std::optional<std::string> categoryRowProblem(db::Dataset& ds) {
    if (!ds.connection()) return std::nullopt;
    // Codes compare as the computations look them up: blanks around them
    // do not count.
    const std::string code = rtl::trim(ds["区分"].asString());
    // While editing, the row's bookmark is passed so the row is not compared with its own stored
    // copy; otherwise -1 is passed.
    const long long own = ds.state() == db::DatasetState::Edit ? ds.bookmark() : -1;
    const db::ResultSet rs = ds.connection()->select("SELECT 区分 FROM 区分 WHERE rowid <> ?", {own});
    for (const auto& row : rs.rows)
        if (rtl::trim(row[0].isNull() ? std::string() : row[0].toString()) == code)
            return duplicateCategoryMessage(code);
    return std::nullopt;
}

}  // namespace masters
