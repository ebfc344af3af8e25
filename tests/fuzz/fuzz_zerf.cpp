// libzerf and its radiometric payload layer: a JPEG read, every entry,
// stream, rule and image asked for, then saved again.
// fuzz-links: zerf
#include "zerf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ZerfData *zerf = zerf_data_new_from_data(data, uint32_t(size));
    if (!zerf)
        return 0;

    ZerfFormatEntry **values = nullptr;
    if (zerf_data_get_all_entry_value(zerf, &values) == ZERF_OK && values) {
        // The caller counts the entries itself; the array holds exactly them.
        uint32_t count = uint32_t(malloc_usable_size(values) / sizeof(*values));
        zerf_format_entries_free(values, &count);
    }
    ZerfDataParam *param = zerf_data_get_all_entry_data(zerf);
    for (uint32_t i = 0; param && i < param->byte_count; ++i) {
        ZerfValueRecord *record = nullptr;
        ZerfFormatEntry *entry = zerf_data_get_single_entry_data(zerf, param->byte_data[i]->tag,
                                                                 param->byte_data[i]->kind);
        if (entry && zerf_data_format_entry_parser_to_long(zerf, entry, &record) == ZERF_OK)
            zerf_data_long_data_free(record);
        zerf_format_entry_unref(entry);
    }
    zerf_data_param_free(param);

    ZerfFormatEntry **streams = nullptr;
    uint32_t streamCount = 0;
    if (zerf_data_get_all_stream_data(zerf, &streams, &streamCount) == ZERF_OK)
        zerf_format_entries_free(streams, &streamCount);
    ZerfMeasureRule *rules = nullptr;
    uint32_t ruleCount = 0;
    if (zerf_data_get_qorf_measure_rules(zerf, &rules, &ruleCount) == ZERF_OK)
        std::free(rules);
    zerf_format_entry_unref(zerf_data_get_thumbnail_image(zerf));
    zerf_format_entry_unref(zerf_data_get_main_image(zerf));

    unsigned char *saved = nullptr;
    uint32_t length = 0;
    if (zerf_data_save_data(zerf, &saved, &length) == ZERF_OK)
        std::free(saved);
    zerf_data_free(zerf);
    return 0;
}
