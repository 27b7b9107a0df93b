/*
 * Gives the product's name in CP932, converted once and kept, and its file version.
 */
#include "app/Product.h"

#include "app/Version.h"
#include "store/TextCodec.h"

const std::string& ProductName()
{
    static const std::string name = Utf8ToCp932Lossy(ProductNameUtf8);
    return name;
}

std::string_view ProductFileVersion()
{
    return TavinkoFileVersion;
}
