#pragma once
// Whether every class writes each value against the default it reads it with. A value
// equal to the default a class writes against is left out of the element, and reading the
// absent key gives the default the class reads with: for a key the table of defaults does
// not list, a value equal to the first comes back as the second when the two differ.
// Header-only.

#include "model/DefaultRecorder.h"
#include "model/DefaultTable.h"
#include "model/Page.h"

#include <pugixml.hpp>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace stored_defaults {

// An object's key: its element's place in the page text, the key in lower case (keys are
// found regardless of case, so "widthValue" written is "WidthValue" read).
using TKey = std::pair<int, QString>;

// The defaults each key of each object was given, in the order the objects first used
// one: the order of their elements. Keys of the table of defaults are left out.
struct TUses {
    std::vector<std::string> Classes; // by element
    std::map<TKey, std::set<double>> Defaults;
    std::map<TKey, QString> Spelling; // the key as the class gives it
};

inline TUses Collect(const TDefaultRecorder& recorder, bool writing)
{
    TUses uses;
    std::map<const TShapeObj*, int> elements;
    for (const TDefaultRecorder::TUse& use : recorder.Uses) {
        if (use.Writing != writing)
            continue;
        const auto [at, added] = elements.try_emplace(use.Obj, int(elements.size()));
        if (added)
            uses.Classes.push_back(use.Class);
        if (HasDefault(use.Key))
            continue;
        const TKey key{at->second, use.Key.toLower()};
        uses.Defaults[key].insert(use.Default);
        uses.Spelling.try_emplace(key, use.Key);
    }
    return uses;
}

inline std::string Text(const std::set<double>& values)
{
    std::ostringstream out;
    const char* separator = "";
    for (double v : values) {
        out << separator << v;
        separator = ", ";
    }
    return out.str();
}

} // namespace stored_defaults

// Writes the page, leaves out of the text every value its class wrote against a default of
// its own (as if each equalled that default), and reads the text into readInto: one line
// for each class and key whose object read it with another default, or without one (as a
// text). Every object has to write and read a key with a default (the base keys do), so
// that the objects written and read are told apart.
inline std::set<std::string> DifferingDefaults(TPage& page, TPage& readInto)
{
    using namespace stored_defaults;
    TUses written;
    QByteArray text;
    {
        TDefaultRecorder recorder;
        text = page.SavePageToXmlBytes();
        written = Collect(recorder, true);
    }
    pugi::xml_document doc;
    TPage::ParseXml(text, doc);
    std::set<std::string> lines;
    int element = 0;
    for (pugi::xml_node e = doc.document_element().first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element)
            continue;
        if (element >= int(written.Classes.size()) ||
            written.Classes[std::size_t(element)] != e.name())
            lines.insert(std::string("element ") + e.name() +
                         " is not in the order of the objects");
        std::vector<pugi::xml_attribute> omitted;
        for (pugi::xml_attribute a : e.attributes())
            if (written.Defaults.count({element, QString::fromUtf8(a.name()).toLower()}))
                omitted.push_back(a);
        for (const pugi::xml_attribute& a : omitted)
            e.remove_attribute(a);
        ++element;
    }
    TUses read;
    {
        TDefaultRecorder recorder;
        readInto.LoadPageFromXmlBytes(TPage::XmlBytes(doc), true);
        read = Collect(recorder, false);
    }
    if (read.Classes != written.Classes)
        lines.insert("the objects read are not those written");
    for (const auto& [key, defaults] : written.Defaults) {
        const std::string name =
            written.Classes[std::size_t(key.first)] + " " + written.Spelling.at(key).toStdString();
        const auto r = read.Defaults.find(key);
        if (r == read.Defaults.end())
            lines.insert(name + ": written against " + Text(defaults) +
                         ", never read with a default");
        else if (r->second != defaults)
            lines.insert(name + ": written against " + Text(defaults) + ", read with " +
                         Text(r->second));
    }
    return lines;
}
