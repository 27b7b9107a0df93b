#pragma once
// The controls of the main window by id, and their names (those of the
// Qt window and its tests): what the tests and the accessibility names use.

#include <cstddef>
#include <string>
#include <string_view>

enum TControlId : int {
    IdBev1 = 100,
    IdLab1,
    IdLab2,
    IdLab3,
    IdEdit,
    IdBtnN0,  // IdBtnN0 + digit
    IdBtnOk = IdBtnN0 + 10,
    IdGrp,
    IdLabKumi,   // the 組 row, made when a table with a 組 condition is first shown
    IdEditKumi,
    IdLabDeadline,  // the deadline line, made when a table with exchange dates is first shown
    // Row r (from 0) of the prize grid: its label LabT<r+1>, its fields
    // Edit<r+1>_<k+1>.
    IdLabT = 200,
    IdField = 300,
};

inline constexpr std::size_t MaxGridNumbers = 8;  // ids a row keeps for its fields

constexpr int LabelId(std::size_t row)
{
    return IdLabT + static_cast<int>(row);
}

constexpr int FieldId(std::size_t row, std::size_t number)
{
    return IdField + static_cast<int>(row * MaxGridNumbers + number);
}

// "Edit", "BtnN7", "LabT2", "Edit5_3"...; empty for an id of none.
std::string ControlName(int id);
