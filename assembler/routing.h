// Routing of ALU operands onto the data path: register-file ports A and B,
// the Q register, the bus input D and the constant zero.
#ifndef TARNIC_ROUTING_H
#define TARNIC_ROUTING_H

// Operand kinds of an ALU operand or destination.
enum OperandKind {
    kOperandQ = 0,         // "rq"
    kOperandIrA = 1,       // "ira0".."ira3", value 16*k
    kOperandIrB = 2,       // "irb0".."irb3", value 16*k
    kOperandRegister = 3,  // rN, value N
    kOperandMem = 4,       // "mem"
    kOperandNumber = 5,    // a constant
    kOperandUflag = 9,     // micro status register
    kOperandMflag = 10,    // macro status register
    kOperandZero = 11      // the constant 0, made by the routing itself
};

struct OperandType {
    int type;
    int intval;
};

// comp(op1, op2): op1 - op2 into the micro status register.
void TratarComp(OperandType op1, OperandType op2);

// dst = op1 fun op2, fun being "+" 0, "-" 1, "or" 2, "and" 3, "notrs" 4,
// "xor" 5, "xnor" 6.
void TratarDiadico(OperandType dst, OperandType op1, int fun, OperandType op2);

#endif
