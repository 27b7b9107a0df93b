/*
 * Turns a control id into its name by trying the fixed ids first, then the ranges of digit
 * buttons, row labels and prize fields.
 */
#include "win32/Controls.h"

#include <array>
#include <utility>

std::string ControlName(int id)
{
    static constexpr std::array<std::pair<int, std::string_view>, 10> fixed{{
        {IdBev1, "Bev1"}, {IdLab1, "Lab1"}, {IdLab2, "Lab2"}, {IdLab3, "Lab3"},
        {IdEdit, "Edit"}, {IdBtnOk, "BtnOk"}, {IdGrp, "Grp"}, {IdLabKumi, "LabKumi"}, {IdEditKumi, "EditKumi"},
        {IdLabDeadline, "LabDeadline"},
    }};
    for (const auto& [fixedId, name] : fixed)
        if (fixedId == id)
            return std::string(name);
    if (id >= IdBtnN0 && id < IdBtnN0 + 10)
        return "BtnN" + std::to_string(id - IdBtnN0);
    if (id >= IdLabT && id < IdField)
        return "LabT" + std::to_string(id - IdLabT + 1);
    // Undoes FieldId for 8 rows of MaxGridNumbers ids each: id 338 is index 38, so row 4 and
    // number 6, both from 0, which gives "Edit5_7".
    if (id >= IdField && id < IdField + static_cast<int>(8 * MaxGridNumbers)) {
        const int index = id - IdField;
        const int row = index / static_cast<int>(MaxGridNumbers);
        const int number = index % static_cast<int>(MaxGridNumbers);
        return "Edit" + std::to_string(row + 1) + "_" + std::to_string(number + 1);
    }
    return {};
}
