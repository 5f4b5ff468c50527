// The test programs are linked from object libraries; an executable needs one source of its own.
