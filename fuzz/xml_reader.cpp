// XML documents: the load, then every walk the reader offers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/util/Xml.h"

// A document that does not load ends the input early and is no finding. Nothing here is guarded,
// so an exception from the load or from any walk leaves the function and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Xml::Document doc;
    if (!doc.Load(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    Engine::Xml::Node root = doc.Root();
    (void)root.InnerText();
    (void)root.FirstAttributeValue();
    for (const Engine::Xml::Node& child : root.Children()) {
        (void)child.Name();
        (void)child.Attribute("key");
        (void)child.InnerText();
    }
    for (const Engine::Xml::Node& entry : doc.ElementsByName("entry")) {
        (void)entry.InnerText();
    }
    return 0;
}
