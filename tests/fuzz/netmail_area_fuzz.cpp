// The lines of squish.cfg that the areafix request reads: the NetArea line that names the
// netmail area, and the Address line with the point's own address.
#include "fuzz_support.h"
#include "manual/areafix_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The base is one word of the line: never empty, no blank, no line end.
    if (const std::optional<NetmailArea> area = netmailAreaOf(text)) {
        FUZZ_CHECK(!area->base.empty());
        for (const char c : area->base)
            FUZZ_CHECK(c != ' ' && c != '\t' && c != '\r' && c != '\n');
    }
    // An address read is written back as one that reads the same.
    for (const std::optional<FidoAddress> address :
         {pointAddressOf(text), parseFidoAddress(text)}) {
        if (!address)
            continue;
        const std::optional<FidoAddress> again = parseFidoAddress(addressText(*address));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->zone == address->zone && again->net == address->net &&
                   again->node == address->node && again->point == address->point);
    }
    return 0;
}
