#include "app/Product.h"

#include "store/TextCodec.h"

const std::string& ProductName()
{
    static const std::string name = Utf8ToCp932Lossy(ProductNameUtf8);
    return name;
}

std::string_view ProductFileVersion()
{
    return TAVINKO_FILE_VERSION;
}
