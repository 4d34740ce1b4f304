#pragma once

#include <cstdint>
#include <optional>

// The reference clock (10 kHz units) at +0x52 of the video BIOS image's firmware information;
// none when the table is missing or its declared size ends before the field.
std::optional<std::uint32_t> GlentReferenceClockOfImage(const std::uint8_t* image,
                                                        std::uint32_t size);
