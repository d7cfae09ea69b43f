#include "engine/store/Md5.h"

#include <memory>

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace zv {

std::string Md5Upper(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1 || length != 16) {
        // Only an OpenSSL build without MD5 gets here; an empty digest never matches a stored one.
        Log::Error("MD5 is not available from OpenSSL");
        return {};
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out(32, '0');
    for (unsigned int i = 0; i < 16; ++i) {
        out[2 * i] = HEX[digest[i] >> 4];
        out[2 * i + 1] = HEX[digest[i] & 0x0F];
    }
    return out;
}

std::string ToAsciiOrQuestionMark(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // One '?' per character: a lead byte and its continuation bytes (as many as there are,
        // up to the length it announces) are one character; a stray byte is one of its own.
        std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 1;
        if (lead > 0xF4) length = 1;
        std::size_t n = 1;
        while (n < length && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back('?');
        i += n;
    }
    return out;
}

std::string Md5UpperAscii(std::string_view utf8) {
    return Md5Upper(ToAsciiOrQuestionMark(utf8));
}

} // namespace zv
