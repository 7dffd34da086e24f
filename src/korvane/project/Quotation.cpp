/*
 * Turns the chosen items of a project and their ratings into priced quotation lines, then lays
 * those lines out as the first page of the offer. Quotation::Lines comes first and takes a unit
 * price typed for the item, or else has SetPrice add up the rated parts from the price list. Its
 * result goes to Quotation::Build, which sums the line totals but works out no price itself. A
 * line that could not be priced carries the names of the missing parts along, and the page shows
 * it as "on request".
 */
#include "korvane/project/Quotation.hpp"

#include <charconv>
#include <cmath>

#include "korvane/Error.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/project/ProjectDate.hpp"
#include "korvane/units/Conversion.hpp"

namespace korvane {

namespace {

// std::to_chars writes the fewest digits that read back as the same float, so 11 gives "11" and
// 7.5 gives "7.5". The price-list keys are built from this text; std::to_string would give
// "11.000000" and match no such key.
std::string Shortest(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// The order of the keys is their priority: the first one present wins. The pointer leads into the
// table and holds only while that entry does; null means no price, which keeps a listed price of 0
// apart from a missing one.
const double* Find(const std::map<std::string, double>& table, std::initializer_list<std::string> keys) {
    for (const auto& k : keys)
        if (const auto it = table.find(k); it != table.end()) return &it->second;
    return nullptr;
}

// Splits at ";" and trims spaces only, dropping empty pieces: "a; b;;" gives "a" and "b", and an
// empty text gives no options.
std::vector<std::string> Options(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto end = text.find(';', pos);
        std::string o = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const auto a = o.find_first_not_of(' ');
        const auto b = o.find_last_not_of(' ');
        if (a != std::string::npos) out.push_back(o.substr(a, b - a + 1));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

std::string Or(const std::string& text, const char* fallback = "-") {
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

std::optional<double> Quotation::SetPrice(const sItemRating& r, const sPriceList& prices,
                                          std::vector<std::string>& unpriced) {
    double sum = 0;
    // The caller's list may already hold entries, so success is judged by whether it grew here,
    // not by whether it is empty.
    const std::size_t before = unpriced.size();
    const auto add = [&](const double* price, const std::string& part) {
        if (price)
            sum += *price;
        else
            unpriced.push_back(part);
    };
    // A price for the pump name with its speed goes before one for the name without it. A missing
    // price does not stop the search, so every unpriced part gets reported.
    add(Find(prices.Pumps, {r.Pump.GetPumpName(), r.Pump.GetPumpNameWithoutSpeed()}), "pump " + r.Pump.GetPumpName());
    if (r.Motor) {
        const std::string kw = Shortest(r.Motor->KW);
        // Tried from the most specific key to the least: with 11 kW and a Speed of 2900,
        // "11/2900", then the same with rpm, then "11" alone.
        add(Find(prices.Motors,
                 {kw + "/" + std::to_string(r.Motor->Speed), kw + "/" + std::to_string(r.Motor->rpm), kw}),
            "motor " + kw + " kW");
    }
    if (r.Coupling)
        add(Find(prices.Couplings, {std::to_string(r.Coupling->size)}), "coupling " + std::to_string(r.Coupling->size));
    if (r.BasePlate) {
        const std::string number = Shortest(r.BasePlate->BasePlateNumber);
        // The OH1 and OH2 plates are numbered each on their own.
        add(Find(prices.BasePlates, {r.Pump.type + " " + number, number}), "baseplate " + number);
    }
    if (unpriced.size() != before) return std::nullopt;
    return sum;
}

// The two lists run in parallel: ratings[k] must be the rating of project item items[k] and must
// not be null. One bad item throws, so no partial list is returned.
std::vector<sQuotationLine> Quotation::Lines(const sProject& project, const std::vector<std::size_t>& items,
                                             const std::vector<const sItemRating*>& ratings,
                                             const std::optional<sPriceList>& prices) {
    std::vector<sQuotationLine> lines;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const sProjectItem& item = project.ProjectItems.at(items[k]);
        const sItemRating& r = *ratings.at(k);
        const std::string which = "item " + std::to_string(items[k] + 1);
        sQuotationLine line;
        line.Item = items[k];
        line.Tag = item.Price.Tag;
        line.Pump = r.Pump.GetPumpName();
        if (r.Motor) {
            const std::string kw = Maths::FormatedString(r.Motor->KW, 2) + " kW";
            const auto hp =
                Maths::FormatedString(static_cast<float>(Conversion::FromWorking(r.Motor->KW, "hp")), 1) + " hp";
            // The brackets around the choice let the speed follow all three forms; without them it
            // would join only the last, as + binds tighter than ?:.
            line.Motor = (project.Basis.Units != "US" ? kw
                          : project.Basis.bBothUnits  ? hp + " (" + kw + ")"
                                                      : hp) +
                         ", " + std::to_string(r.Motor->Speed) + " rpm";
        }
        const std::string& qty = item.PumpType.QTY;
        // A set is quoted whole, its standby pumps with it, unless a quantity is typed.
        if (qty.empty() && r.Working + r.Standby > 1) line.Quantity = r.Working + r.Standby;
        if (!qty.empty()) {
            std::int32_t n = 0;
            // The number must use up the whole text: "2 sets" stops after the 2 and is refused, as
            // are "0", a leading space and a number too large for 32 bits.
            const auto res = std::from_chars(qty.data(), qty.data() + qty.size(), n);
            if (res.ec != std::errc() || res.ptr != qty.data() + qty.size() || n < 1)
                throw Error(which + ": quantity '" + qty + "' is not a whole number from 1");
            line.Quantity = n;
        }
        if (!item.Price.Discount.empty()) {
            const auto d = PriceList::ReadPrice(item.Price.Discount);
            // More than 100 percent would turn the total negative.
            if (!d || *d > 100) throw Error(which + ": discount '" + item.Price.Discount + "' is not a percentage");
            line.Discount = *d;
        }
        // A typed price replaces the whole sum from the list, so the item's options are neither
        // added nor looked up in this case.
        if (!item.Price.UnitPrice.empty()) {
            const auto p = PriceList::ReadPrice(item.Price.UnitPrice);
            if (!p) throw Error(which + ": unit price '" + item.Price.UnitPrice + "' is not a price");
            line.UnitPrice = *p;
        } else if (prices) {
            const auto set = SetPrice(r, *prices, line.Unpriced);
            // A set with a missing part goes on from 0 so that an unknown option still raises its
            // error; the incomplete sum is dropped below because Unpriced is not empty.
            double sum = set.value_or(0);
            for (const auto& o : Options(item.Price.Options)) {
                const auto it = prices->Options.find(o);
                if (it == prices->Options.end()) throw Error(which + ": the price list has no option '" + o + "'");
                sum += it->second;
            }
            if (line.Unpriced.empty()) line.UnitPrice = sum;
        } else {
            line.Unpriced.push_back("the whole set (no price list)");
        }
        if (line.UnitPrice) {
            const double net = *line.UnitPrice * (1.0 - line.Discount / 100.0);
            // Rounds once, after the quantity: 1000.55 less 5 percent is 950.5225, times 3 is
            // 2851.5675, giving 2851.57. Rounding the unit first would give 2851.56.
            line.Total = std::round(net * line.Quantity * 100) / 100;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

sDataSheet Quotation::Build(const sProject& project, const std::vector<sQuotationLine>& lines,
                            const std::optional<sPriceList>& prices) {
    const auto& info = project.ProjectInformation;
    const auto& offer = project.Offer;
    const auto& customer = project.CustomerInformation;
    const std::string calendar = offer.Calendar;
    const std::string currency = prices ? prices->Currency : "";
    sDataSheet sheet;
    sheet.Title = "Quotation";
    sheet.Subtitle = Or(info.ProjectName, "");
    // For the validity, the offer's own date goes before the price list's.
    sheet.TitleBlock = {{"Quotation no.", Or(info.ProjectNo)},
                        {"Date", Or(ProjectDate::Show(info.OrderDate, calendar))},
                        {"Revision", Or(info.RevNo)},
                        {"Your reference", Or(info.OrderNo)},
                        {"Currency", Or(currency)},
                        {"Valid until", Or(ProjectDate::Show(!offer.ValidUntil.empty() ? offer.ValidUntil
                                                             : prices                  ? prices->ValidUntil
                                                                                       : "",
                                                             calendar))}};
    // The company falls back to the project's client, then to "-".
    sheet.Sections.push_back({"Customer",
                              {},
                              {{"Company", Or(customer.Name, info.Client.empty() ? "-" : info.Client.c_str())},
                               {"Address", Or(customer.Address)},
                               {"Attention of", Or(customer.ContactPerson)},
                               {"Telephone", Or(customer.Tel)}}});
    sheet.Sections.push_back(
        {"Delivery and terms",
         {},
         {{"Delivery", Or(offer.Delivery)}, {"Terms", Or(offer.Terms)}, {"Performance test", Or(offer.TestStandard)}}});

    std::vector<std::vector<std::string>> rows;
    double total = 0;
    bool complete = true;
    std::vector<std::string> notes;
    // Adds up the already rounded line totals, so the sum agrees with the rows printed above it.
    // One line without a total is enough to change the label to "Total of the priced items".
    for (const auto& l : lines) {
        // Items count from 0 inside and from 1 on paper: item 0 with tag "P-101" prints as "1:
        // P-101".
        rows.push_back({std::to_string(l.Item + 1) + (l.Tag.empty() ? "" : ": " + l.Tag), l.Pump, Or(l.Motor),
                        std::to_string(l.Quantity), l.UnitPrice ? PriceList::Money(*l.UnitPrice) : "on request",
                        l.Discount > 0 ? Shortest(static_cast<float>(l.Discount)) + " %" : "-",
                        l.Total ? PriceList::Money(*l.Total) : "on request"});
        if (l.Total)
            total += *l.Total;
        else
            complete = false;
        for (const auto& u : l.Unpriced) notes.push_back("item " + std::to_string(l.Item + 1) + ": " + u);
    }
    const std::string cur = currency.empty() ? "" : " " + currency;
    // Seven cells, like the headings and the widths below; a column added to one has to be added
    // to all.
    rows.push_back(
        {"", "", "", "", complete ? "Total" : "Total of the priced items", "", PriceList::Money(total) + cur});
    sheet.Sections.push_back({"Items",
                              {"Item and tag", "Pump", "Motor", "Qty", "Unit price", "Discount", "Total"},
                              rows,
                              true,
                              0,
                              {1.3f, 1.6f, 1.3f, 0.5f, 1.1f, 0.8f, 1.4f}});
    if (!notes.empty()) {
        std::vector<std::vector<std::string>> n;
        for (const auto& s : notes) n.push_back({"Price on request for " + s + "."});
        sheet.Sections.push_back({"Prices on request", {}, n, true});
    }
    // The preparer's name falls back to blank instead of "-", leaving room to fill it in by hand.
    sheet.Sections.push_back({"Acceptance",
                              {"", "For the supplier", "For the customer"},
                              {{"Name", Or(offer.PreparedBy, ""), ""}, {"Signature", "", ""}, {"Date", "", ""}},
                              true,
                              36});
    sheet.Footer = "Prices per pump set" + (currency.empty() ? std::string() : " in " + currency) +
                   ", each item with its data sheet and curve sheet on the following pages. Quotation of " +
                   Or(ProjectDate::Show(info.OrderDate, calendar)) + ", revision " + Or(info.RevNo) + ".";
    return sheet;
}

}  // namespace korvane
