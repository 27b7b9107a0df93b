/*
 * Turns the reader's status, reason and damage codes into words for scripts and back. Each kind
 * has one table of code and word pairs, and both directions search that table, so a word given by
 * one function reads back as the same code in its partner.
 */
#include "core/CardReadCodes.h"

#include <array>
#include <utility>

namespace {

template <typename TCode, std::size_t N>
std::string_view KeyOf(const std::array<std::pair<TCode, std::string_view>, N>& keys, TCode code)
{
    for (const auto& [c, key] : keys)
        if (c == code)
            return key;
    // A code without a pair in its table gives an empty word, which CodeOf cannot read back, so a
    // new code needs its pair in the table too.
    return {};
}

template <typename TCode, std::size_t N>
std::optional<TCode> CodeOf(const std::array<std::pair<TCode, std::string_view>, N>& keys, std::string_view key)
{
    // None is stored with an empty word, so without this test an empty key would match that pair
    // and come back as None instead of as no code at all.
    if (key.empty())
        return std::nullopt;
    for (const auto& [c, k] : keys)
        if (k == key)
            return c;
    return std::nullopt;
}

constexpr std::array<std::pair<TCardStatus, std::string_view>, 3> StatusKeys{{
    {TCardStatus::Read, "read"},
    {TCardStatus::Check, "check"},
    {TCardStatus::NotFound, "notfound"},
}};

constexpr std::array<std::pair<TCheckReason, std::string_view>, 10> ReasonKeys{{
    {TCheckReason::None, ""},
    {TCheckReason::ReadsDisagree, "reads-disagree"},
    {TCheckReason::Unsure, "unsure"},
    {TCheckReason::NoGroupLabel, "no-group-label"},
    {TCheckReason::MarkOnNumber, "mark-on-number"},
    {TCheckReason::BothEnds, "both-ends"},
    {TCheckReason::NoNumber, "no-number"},
    {TCheckReason::OtherOnLine, "other-on-line"},
    {TCheckReason::NotPostcard, "not-postcard"},
    {TCheckReason::CannotSplit, "cannot-split"},
}};

constexpr std::array<std::pair<TImageDamage, std::string_view>, 3> DamageKeys{{
    {TImageDamage::None, ""},
    {TImageDamage::Truncated, "truncated"},
    {TImageDamage::Corrupt, "corrupt"},
}};

} // namespace

std::string_view CardStatusKey(TCardStatus status) { return KeyOf(StatusKeys, status); }
std::optional<TCardStatus> CardStatusOfKey(std::string_view key) { return CodeOf(StatusKeys, key); }
std::string_view CheckReasonKey(TCheckReason reason) { return KeyOf(ReasonKeys, reason); }
std::optional<TCheckReason> CheckReasonOfKey(std::string_view key) { return CodeOf(ReasonKeys, key); }
std::string_view ImageDamageKey(TImageDamage damage) { return KeyOf(DamageKeys, damage); }
std::optional<TImageDamage> ImageDamageOfKey(std::string_view key) { return CodeOf(DamageKeys, key); }
