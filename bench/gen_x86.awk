# Writes an x86 assembly source of n lines with labels and forward jumps,
# for GNU as.
BEGIN {
    split("movl %eax, %ebx|addl $5, %ecx|subl %edx, %esi|jmp @|cmpl $7, %edi|je @|" \
          "leal 8(%esp), %eax|xorl %eax, %eax|call @|shll $2, %ebx|andl $255, %ecx|" \
          "orl %esi, %edi|pushl %ebp|popl %ebp|incl %eax|decl %ebx", forms, "|")
    nforms = 0
    for (k in forms) nforms++
    every = int(n / labels); if (every < 1) every = 1
    print ".text"
    label = 0
    for (i = 0; i < n; i++) {
        form = forms[(i % nforms) + 1]
        gsub("@", "L" (label + 1), form)
        prefix = (i % every == 0) ? "L" (++label) ": " : ""
        print prefix form
    }
    print "L" (label + 1) ": nop"
}
