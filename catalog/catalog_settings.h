// The texts a new catalog carries in its header: who made it and how to reach them.
#pragma once

#include <cstdint>

constexpr const char* kCatalogCreator = "software from Orvane Corporation, USA";
constexpr const char* kCatalogTelephone = "+1 408 555 0142";
constexpr const char* kCatalogWebAddress = "www.orvane.com";
constexpr const char* kCatalogDescription = "http://www.orvane.com/devices/resource-files";

// The header information numbers of a new catalog.
constexpr uint8_t kCatalogInfoByteA = 0;
constexpr uint32_t kCatalogInfoValueA = 2;
constexpr uint8_t kCatalogInfoByteB = 0;
constexpr uint32_t kCatalogInfoValueB = 1;

// The data version of a new catalog: 1.00.
constexpr uint16_t kCatalogDataVersionMajor = 1;
constexpr uint8_t kCatalogDataVersionMinor = 0;
