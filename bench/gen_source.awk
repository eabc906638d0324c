# Writes a microprogram of n instruction statements (awk -v n=... -v labels=...)
# that mixes every micro-operation form, with labels spread evenly and
# jumps, calls and loops aimed forward at the next label.
BEGIN {
    split("nop|halt|jmpz|jmap|ldcount(16)|loop(@)|ret|ret(nuz)|call(@)|call(@, mc)|" \
          "jump(@)|jump(@, uz)|r1 = r2, asr|r4 = r4 + r5, asl|r6 = r6 - 1, lsr|" \
          "rq = r1 + mem|lduflag, r2 = r2 and r3|ldmflag, r3 = r3 or r4|ldir|ldmar, r7 = r7|" \
          "incr(r3)|decr(irb1)|not(rq)|neg(r0)|comp(r1, 5)|comp(rq, r1)|r5 = r6|r5 = ira2|" \
          "r5 = mem|r5 = uflag|r5 = 100|r5 = rq|mem = r5|mem = irb0|mem = $7|rq = r7|rq = %12|" \
          "mem = r1 and r2|irb2 = r4|irb2 = irb2 xor r4|uflag = r3|mflag = 0|uflag = r1 - r2|" \
          "r3 = r3 notrs r2|r3 = r3 xnor r1|ACC = ACC + r9", forms, "|")
    nforms = 0
    for (k in forms) nforms++
    every = int(n / labels); if (every < 1) every = 1
    print "{ generated benchmark source }"
    print "program bench"
    print "equ acc r10;"
    label = 0
    for (i = 0; i < n; i++) {
        form = forms[(i % nforms) + 1]
        target = "L" (label + 1)
        gsub("@", target, form)
        prefix = (i % every == 0) ? "L" (++label) ": " : ""
        sep = (i < n - 1) ? ";" : ""
        print prefix form sep
    }
    print "{ the last forward target }"
    print "; L" (label + 1) ": nop"
    print "end"
}
