/*
 * Plausibility checks on a Calculate's inputs. Each failed check becomes a Caution that carries
 * its kind, the entry bits it concerns and a ready-made message. cautionText later picks out the
 * cautions that belong to one entry. Messages name entries by their captions and write figures
 * with the given decimal separator.
 */
#include "calc/checks.h"

#include "calc/entries.h"
#include "calc/numtext.h"

#include <cmath>

double analysisSum(const DewPointInputs& in) {
    return in.Mt + in.Aar + in.Car + in.Har + in.Oar + in.Nar + in.Sar;
}

double mendeleevEstimate(const DewPointInputs& in) {
    return 339 * in.Car + 1030 * in.Har - 109 * (in.Oar - in.Sar) - 25 * in.Mt;
}

double mendeleevDeviation(const DewPointInputs& in) {
    const double estimate = mendeleevEstimate(in);
    // An estimate of zero gives an infinite or NaN deviation, and the caller reports that as not
    // comparable. For example, Car 60, Har 4, Oar 8, Sar 1 and Mt 10 give QM 23447, so a Qnet of
    // 22000 lies about −6.2 % from the estimate.
    return (in.Qnet - estimate) / estimate * 100;
}

std::vector<Caution> plausibilityChecks(const DewPointInputs& in, char16_t decimal) {
    std::vector<Caution> cautions;
    const auto whole = [decimal](double v) {
        return formatNumber(v, decimal);
    };
    // Maps a single entry:: bit back to its caption through its place k in entries (bit 1u << k).
    // Any other value, such as a mask, gives an empty name.
    const auto name = [](unsigned bit) {
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (bit == 1u << k)
                return caption(entries[k]);
        return std::u16string();
    };
    constexpr unsigned percentEntries =
        entry::Mt | entry::Aar | entry::Car | entry::Har | entry::Oar | entry::Nar | entry::Sar;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const unsigned bit = 1u << k;
        const double v = in.*entries[k].field;
        // The range test is written negated so that a NaN value also fails it.
        if ((bit & percentEntries) && !(v >= 0 && v <= 100))
            cautions.push_back(
                {CautionKind::Range, bit, name(bit) + whole(v) + u" % 不在 0～100 % 之内"});
    }
    if (const double sum = analysisSum(in); !(sum >= lowestSum && sum <= highestSum))
        cautions.push_back({CautionKind::Sum, percentEntries,
                            u"收到基成分之和 " + formatForPeople(sum, Figure::Percent, decimal) +
                                u" % 不在 99.5～100.5 % 之内"});
    // Below 1000 kJ/kg only the unit caution is given and the Mendeleev comparison is skipped, so
    // Qnet gets at most one Heat caution.
    if (in.Qnet < lowestNetCalorific) {
        cautions.push_back(
            {CautionKind::Heat, entry::Qnet,
             name(entry::Qnet) + whole(in.Qnet) + u" kJ/kg 低于 1000 kJ/kg：像是 MJ/kg？"});
    } else if (const double apart = mendeleevDeviation(in);
               !(std::abs(apart) <= mendeleevTolerance)) {
        const double estimate = mendeleevEstimate(in);
        std::u16string text = name(entry::Qnet) + whole(in.Qnet) +
                              u" kJ/kg 与门捷列夫公式的估算值 QM = " +
                              formatForPeople(estimate, Figure::Quantity, decimal) + u" kJ/kg ";
        if (std::isfinite(apart))
            text += u"相差 " + formatForPeople(apart, Figure::Percent, decimal) + u" %";
        else
            text += u"无法比较";
        cautions.push_back({CautionKind::Heat, entry::Qnet, text + u"（应在 ±10 % 之内）"});
    }
    if (!(in.alpha >= lowestAlpha && in.alpha <= highestAlpha))
        cautions.push_back({CautionKind::Range, entry::alpha,
                            name(entry::alpha) + whole(in.alpha) + u" 不在 1～3 之内"});
    for (unsigned bit : {entry::Ks, entry::Ka}) {
        const double v = bit == entry::Ks ? in.Ks : in.Ka;
        if (!(v >= 0 && v <= 1))
            cautions.push_back(
                {CautionKind::Range, bit, name(bit) + whole(v) + u" 不在 0～1 之内"});
    }
    return cautions;
}

std::u16string cautionText(const std::vector<Caution>& cautions, unsigned bit) {
    std::u16string text;
    // The Sum caution carries the mask of all seven percentage entries, so it never equals a
    // single bit and is left out here.
    for (const Caution& c : cautions)
        if (c.entries == bit)
            text += (text.empty() ? u"" : u"\n") + c.text;
    return text;
}
