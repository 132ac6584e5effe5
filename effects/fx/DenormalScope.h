#pragma once

// Flushes denormal results to zero and treats denormal inputs as zero for the lifetime of the object,
// then restores the floating-point control register exactly as it was. On x86 this is MXCSR (FTZ bit 15,
// DAZ bit 6); on 64-bit ARM the FPCR flush-to-zero bit 24. Elsewhere it does nothing.

#include <cstdint>

#if defined(__SSE__) || defined(_M_X64) || defined(_M_AMD64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
    #include <xmmintrin.h>
    #define KVL_FX_HAS_MXCSR 1
#endif

namespace kvl::fx
{

class DenormalScope
{
public:
    DenormalScope() noexcept
    {
#if defined(KVL_FX_HAS_MXCSR)
        saved = _mm_getcsr();
        _mm_setcsr (saved | 0x8040u);
#elif defined(__aarch64__)
        std::uint64_t fpcr;
        asm volatile ("mrs %0, fpcr" : "=r"(fpcr));
        saved = fpcr;
        fpcr |= (std::uint64_t (1) << 24);
        asm volatile ("msr fpcr, %0" : : "r"(fpcr));
#endif
    }

    ~DenormalScope()
    {
#if defined(KVL_FX_HAS_MXCSR)
        _mm_setcsr (static_cast<unsigned int> (saved));
#elif defined(__aarch64__)
        std::uint64_t fpcr = saved;
        asm volatile ("msr fpcr, %0" : : "r"(fpcr));
#endif
    }

    DenormalScope (const DenormalScope&) = delete;
    DenormalScope& operator= (const DenormalScope&) = delete;

private:
    std::uint64_t saved = 0;
};

} // namespace kvl::fx
