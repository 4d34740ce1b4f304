#pragma once

#include <cstdint>
#include <utility>

#include "pravik/families/shared/mc/tile_item_access.h"

// Where a generation keeps the training and quality-check fields of its tiles and sub-channels.
struct EDCTrainingItemTable {
    using SubChannelField = CTileItemAccess::SubChannelField;

    // Fields of a tile's IO-debug items.
    pravik::mc::RegField qualityCheckSize;
    pravik::mc::RegField trainCount;
    pravik::mc::RegField retrainCount;
    SubChannelField qualityFailureCount;
    SubChannelField dataFailureBits;
    SubChannelField edcFailureBits;
    SubChannelField dbiFailureBits;
};

// The training, quality-check and failure-bit operations of an EDC control over its tiles'
// IO-debug items, each field where the table places it. A reset writes a field spanning the
// whole item 0 without reading it, and any other field by a read-modify-write. Only bit 0 of
// a quality-check control counts; a quality-check size keeps its low eight bits.
template <class Base>
class CEDCTrainingItems : public Base {
public:
    std::uint32_t GetMCQualityCheckSize(std::uint32_t tile) override
    {
        return FieldBits(tile, m_table.qualityCheckSize);
    }
    bool SetMCQualityCheckSize(std::uint32_t tile, std::uint32_t size) override
    {
        m_items.SetItemField(tile, m_table.qualityCheckSize, size & 0xFF);
        return true;
    }
    std::uint32_t GetQualityCheckControl(std::uint32_t tile) override
    {
        return m_items.QualityCheck(tile);
    }
    bool SetQualityCheckControl(std::uint32_t tile, std::uint32_t control) override
    {
        m_items.SetQualityCheck(tile, control);
        return true;
    }

    std::uint32_t GetMCTrainCount(std::uint32_t tile) override
    {
        return FieldBits(tile, m_table.trainCount);
    }
    bool ResetTrainingCount(std::uint32_t tile) override
    {
        ClearField(tile, m_table.trainCount);
        return true;
    }
    std::uint32_t GetMCRetrainCount(std::uint32_t tile) override
    {
        return FieldBits(tile, m_table.retrainCount);
    }
    bool ResetRetrainingCount(std::uint32_t tile) override
    {
        ClearField(tile, m_table.retrainCount);
        return true;
    }

    // Sub-channel s: tile s / 2, its even or odd half.
    std::uint32_t GetMCQualityCheckFailureCount(std::uint32_t subChannel) override
    {
        return m_items.SubChannelBits(subChannel, m_table.qualityFailureCount);
    }
    bool ResetMCQualityCheckFailureCount(std::uint32_t subChannel) override
    {
        ClearSubChannelField(subChannel, m_table.qualityFailureCount);
        return true;
    }
    std::uint32_t GetMCDataFailureBits(std::uint32_t subChannel) override
    {
        return m_items.SubChannelBits(subChannel, m_table.dataFailureBits);
    }
    bool ResetMCDataFailureBits(std::uint32_t subChannel) override
    {
        ClearSubChannelField(subChannel, m_table.dataFailureBits);
        return true;
    }
    std::uint32_t GetMCEDCFailureBits(std::uint32_t subChannel) override
    {
        return m_items.SubChannelBits(subChannel, m_table.edcFailureBits);
    }
    bool ResetMCEDCFailureBits(std::uint32_t subChannel) override
    {
        ClearSubChannelField(subChannel, m_table.edcFailureBits);
        return true;
    }
    std::uint32_t GetMCDBIFailureBits(std::uint32_t subChannel) override
    {
        return m_items.SubChannelBits(subChannel, m_table.dbiFailureBits);
    }
    bool ResetMCDBIFailureBits(std::uint32_t subChannel) override
    {
        ClearSubChannelField(subChannel, m_table.dbiFailureBits);
        return true;
    }

protected:
    // items: the family's access to its tiles' items; the rest goes to the base control.
    template <class... BaseArgs>
    CEDCTrainingItems(const EDCTrainingItemTable& table, CTileItemAccess items,
                      BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), m_table(table), m_items(std::move(items))
    {
    }

    const EDCTrainingItemTable& m_table;
    CTileItemAccess m_items;

private:
    static constexpr unsigned kItemBits = 32;

    std::uint32_t FieldBits(std::uint32_t tile, pravik::mc::RegField field)
    {
        return m_items.ItemField(tile, field);
    }
    void ClearField(std::uint32_t tile, pravik::mc::RegField field)
    {
        if (field.length == kItemBits) {
            m_items.ClearItem(tile, field.reg);
        } else {
            m_items.SetItemField(tile, field, 0);
        }
    }
    void ClearSubChannelField(std::uint32_t subChannel,
                              const EDCTrainingItemTable::SubChannelField& field)
    {
        if (field.even.length == kItemBits) {
            const bool odd = (subChannel & 1) != 0;
            m_items.ClearItem(subChannel / 2, odd ? field.odd.reg : field.even.reg);
        } else {
            m_items.ClearSubChannelBits(subChannel, field);
        }
    }
};
